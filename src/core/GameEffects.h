#pragma once
#include <string>
#include <vector>

namespace wd {
class GameObject;
class Transform;
} // namespace wd

// The effect templates of a run, by name: blood of a hit ("Blood") and of a stump ("BloodTear"),
// "dust", "gears", "sparks", "smoke", "bricks", "splinters", "explosion", "explosion_small",
// "explosion_star", "pumpkin", "meteor", "lightning", "star". Each builds a fresh object of short
// particle bursts drawn by code.
class GameEffects {
public:
    // A new effect object under `parent`; null (logged once per name) for a name without a template.
    static wd::GameObject* instantiate(const std::string& name, wd::Transform* parent);
    static bool has(const std::string& name);
    // Blood effects, which the player's blood setting turns off.
    static bool isBlood(const std::string& name);
    static std::vector<std::string> names();
};
