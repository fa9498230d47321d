/*
 * Poses child objects from named states read from JSON. Each state is a list of timed keys, and a
 * key gives some children a position, an angle or a scale. Loading fills the table of states, play
 * picks one and poses it at once, and update moves the clock on and blends between the two keys
 * around it. Playback does nothing until play has accepted a name.
 */
#include "platform/render/PoseAnimator.h"

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace wd {

namespace {

// The missing third number depends on the use: 0 for a position, but 1 for a scale, so that [2, 3]
// means (2, 3, 1) and does not flatten z. Errors are thrown up to loadJson.
Vec3 readVec(const nlohmann::json& j, float defaultZ) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3) throw std::runtime_error("a vector needs 2 or 3 numbers");
    return Vec3(j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : defaultZ);
}

// Fields absent from the JSON stay unset, and applyAt then leaves that property of the child
// alone.
std::vector<PoseTarget> readTargets(const nlohmann::json& j) {
    if (!j.is_object()) throw std::runtime_error("\"targets\" must be an object");
    std::vector<PoseTarget> out;
    for (auto& [path, t] : j.items()) {
        if (!t.is_object()) throw std::runtime_error("target \"" + path + "\" must be an object");
        PoseTarget target;
        target.path = path;
        if (t.contains("pos")) target.position = readVec(t["pos"], 0);
        if (t.contains("rot")) target.angleZ = t["rot"].get<float>();
        if (t.contains("scale")) target.scale = readVec(t["scale"], 1);
        out.push_back(std::move(target));
    }
    return out;
}

// Turns the short way round: from 170 to -170 the difference -340 wraps to 20, so halfway is 180
// and not 0.
float lerpAngle(float a, float b, float t) { return a + wrapAngle180(b - a) * t; }

} // namespace

bool PoseAnimator::loadJson(const std::string& text, std::string* error) {
    // States are collected here first, so an error anywhere in the text leaves the existing ones
    // untouched.
    std::map<std::string, PoseState> parsed;
    try {
        auto doc = nlohmann::json::parse(text);
        if (!doc.is_object() || !doc.contains("states") || !doc["states"].is_object())
            throw std::runtime_error("the document needs a \"states\" object");
        for (auto& [name, s] : doc["states"].items()) {
            if (!s.is_object()) throw std::runtime_error("state \"" + name + "\" must be an object");
            PoseState state;
            state.loop = s.value("loop", false);
            if (s.contains("keys")) {
                if (!s["keys"].is_array() || s["keys"].empty()) throw std::runtime_error("state \"" + name + "\" has no keys");
                for (auto& k : s["keys"]) {
                    PoseState::Key key;
                    key.time = k.value("t", 0.0f);
                    key.targets = readTargets(k.at("targets"));
                    // applyAt stops at the first later key and update takes the last time as the
                    // length, so both need this order. Equal times are allowed and make a jump.
                    if (!state.keys.empty() && key.time < state.keys.back().time)
                        throw std::runtime_error("keys of state \"" + name + "\" are not in time order");
                    state.keys.push_back(std::move(key));
                }
            } else {
                // A state without keys is a still pose, stored as a single key at time 0.
                state.keys.push_back(PoseState::Key{0, readTargets(s.at("targets"))});
            }
            parsed[name] = std::move(state);
        }
    } catch (const std::exception& e) {
        if (error) *error = std::string("pose data: ") + e.what();
        return false;
    }
    // Adds to earlier loads: a state of the same name is replaced, others remain.
    for (auto& [name, state] : parsed) states_[name] = std::move(state);
    return true;
}

std::vector<std::string> PoseAnimator::stateNames() const {
    std::vector<std::string> names;
    for (auto& [name, state] : states_) names.push_back(name);
    return names;
}

// Starts from time 0 even when the state is already playing. An unknown name leaves the current
// state running.
bool PoseAnimator::play(const std::string& name) {
    if (!hasState(name)) {
        Log::warning("PoseAnimator: no state named " + name);
        return false;
    }
    current_ = name;
    time_ = 0;
    // Needed for still poses, since update skips states with fewer than two keys.
    applyAt(0);
    return true;
}

void PoseAnimator::update() {
    if (current_.empty()) return;
    const PoseState& state = states_[current_];
    if (state.keys.size() < 2) return;
    time_ += Time::deltaTime() * speed;
    float length = state.keys.back().time;
    // With length 2, time 2.1 becomes 0.1. The last key is not blended into the first, so a smooth
    // loop ends on a copy of its first key. Without looping the time runs on and the last key
    // holds.
    if (state.loop && length > 0) time_ = std::fmod(time_, length);
    applyAt(time_);
}

// Picks the last key a at or before t and blends towards the following key b. With keys at 0, 1
// and 3, t = 2 gives a = 1, b = 3 and f = 0.5.
void PoseAnimator::applyAt(float t) {
    const PoseState& state = states_[current_];
    if (state.keys.empty()) return;
    size_t i = 0;
    while (i + 1 < state.keys.size() && state.keys[i + 1].time <= t) ++i;
    const PoseState::Key& a = state.keys[i];
    const PoseState::Key* b = i + 1 < state.keys.size() ? &state.keys[i + 1] : nullptr;
    // The clamp matters when the first key starts after 0: until then its pose holds unblended.
    float f = b && b->time > a.time ? std::clamp((t - a.time) / (b->time - a.time), 0.0f, 1.0f) : 0.0f;
    // Only children listed in a are moved; one that appears first in b waits until b becomes the
    // current key.
    for (const PoseTarget& target : a.targets) {
        Transform* child = transform().find(target.path);
        if (!child) continue;
        const PoseTarget* next = nullptr;
        if (b)
            for (const PoseTarget& other : b->targets)
                if (other.path == target.path) next = &other;
        // A property that b lacks keeps the value from a for the whole interval; the same holds
        // for angle and scale.
        if (target.position) {
            Vec3 p = *target.position;
            if (next && next->position) p += (*next->position - p) * f;
            child->setLocalPosition(p);
        }
        if (target.angleZ) {
            float angle = *target.angleZ;
            if (next && next->angleZ) angle = lerpAngle(angle, *next->angleZ, f);
            child->setLocalAngleZ(angle);
        }
        if (target.scale) {
            Vec3 s = *target.scale;
            if (next && next->scale) s += (*next->scale - s) * f;
            child->setLocalScale(s);
        }
    }
}

} // namespace wd
