#pragma once
#include <optional>

namespace wd {

class GameObject;

// Plays the tweens of an object and its children together (a panel's show or hide animation):
// only those of one tween group when `group` is given, forwards or backwards, from the
// beginning when asked. Returns the longest delay + duration among them, in seconds.
float playTweens(GameObject* root, bool forward, std::optional<float> group = std::nullopt, bool fromBeginning = true);

} // namespace wd
