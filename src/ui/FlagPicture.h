#pragma once
#include "platform/core/Math.h"

#include <string>

namespace wd {
class GameObject;
class Transform;
} // namespace wd

// A country flag drawn from shapes (bands, a cross, a disc, a star), named by its code ("in",
// "us", ...); a code we draw no flag for shows its letters on grey.
namespace FlagPicture {

// The flag as an object under `parent`, centred at `at`, filling `size`, its shapes from `depth` up.
wd::GameObject* build(wd::Transform* parent, const std::string& code, wd::Vec2 size, wd::Vec2 at, int depth);
// Whether we draw a flag for `code`.
bool isDrawn(const std::string& code);

} // namespace FlagPicture
