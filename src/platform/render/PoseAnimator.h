#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wd {

// The local transform a state gives one named child (fields left empty keep their value).
struct PoseTarget {
    std::string path; // child name or "a/b" path below the animator's object
    std::optional<Vec3> position;
    std::optional<float> angleZ; // degrees
    std::optional<Vec3> scale;
};

// One named state: a pose (one key) or a short animation (several keys, optionally looping).
struct PoseState {
    struct Key {
        float time = 0;
        std::vector<PoseTarget> targets;
    };
    std::vector<Key> keys;
    bool loop = false;
};

// Plays named states that set the local transforms of named children: the poses of a doll before
// its launch, or small scene animations. States are authored as JSON:
//   {"states": {"Car0": {"targets": {"Hip": {"pos": [0, 1], "rot": 15, "scale": [1, 1]}}},
//               "Wave": {"loop": true, "keys": [{"t": 0, "targets": {...}}, {"t": 0.5, "targets": {...}}]}}}
// Between keys positions, scales and angles (the short way round) are interpolated linearly.
// A disabled animator leaves the transforms alone (physics takes over).
class PoseAnimator : public Component {
public:
    // Adds the states of a JSON document; false with `error` set on malformed input (nothing added).
    bool loadJson(const std::string& json, std::string* error = nullptr);
    void addState(const std::string& name, PoseState state) { states_[name] = std::move(state); }
    bool hasState(const std::string& name) const { return states_.count(name) != 0; }
    std::vector<std::string> stateNames() const;

    // Switches to a state and applies its first key at once; false for an unknown state (logged).
    bool play(const std::string& name);
    const std::string& currentState() const { return current_; }
    float stateTime() const { return time_; }
    float speed = 1.0f;

    void update() override;

private:
    void applyAt(float t);
    std::map<std::string, PoseState> states_;
    std::string current_;
    float time_ = 0;
};

} // namespace wd
