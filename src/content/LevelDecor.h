#pragma once
#include "platform/core/Math.h"
#include "platform/render/Color.h"
#include "props/PropSetting.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace wd {
class GameObject;
}

namespace content {

// A landmark drawn behind the level (no body): mountains, hills, trees, houses, towers, clouds,
// posts, rocks, fences. `at` is its foot, `scale` its size against the kind's own.
struct Decor {
    std::string kind;
    wd::Vec2 at{0, 0};
    float scale = 1;
    std::optional<wd::Color> color;
};

// The decoration kinds ("mountain", "tree"...), each the painter of its picture, and the settings
// every decoration entry declares (besides its "kind"), as prop types declare theirs.
const std::vector<std::string>& decorKinds();
const std::vector<PropSetting>& decorSettings();

// Appends one "decor" entry: a single landmark, or a row of `count` of them `step` apart from `at`.
void parseDecor(const nlohmann::json& entry, std::vector<Decor>& out, const std::string& what);
// Builds one landmark. Mountains and clouds stand far behind the level: they stand as placed to a
// camera of `overviewSize` and take less of a closer camera's zoom (FarLandmark).
void buildDecor(wd::GameObject& parent, const Decor& decor, int index, float overviewSize);

} // namespace content
