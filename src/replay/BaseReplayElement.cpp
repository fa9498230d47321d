/*
 * Samples a set of curves over time and thins their keys as they arrive. Subclasses register
 * curves with `addCurve`, `AddKey` then runs once per sampled moment, and `TakeCurves` ends the
 * recording by moving the curves out. Tolerances and scene flags sit in vectors parallel to
 * `_curves`, matched by index.
 */
#include "replay/BaseReplayElement.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

void BaseReplayElement::AddKey(float time) {
    // Curves added through `AddCurve` bring no tolerance, so they get 0 here and lose keys only
    // while their value stays exactly the same.
    tolerances_.resize(_curves.size(), 0.0f);
    for (size_t i = 0; i < _curves.size(); ++i) {
        ReplayCurve& curve = _curves[i];
        const float value = curve.sampler ? curve.sampler() : 0.0f;
        std::vector<ReplayKey>& keys = curve.Keys;
        const size_t n = keys.size();
        if (n >= 2) {
            // The last key goes when the line from the one before it to the new value passes it.
            const ReplayKey &a = keys[n - 2], &b = keys[n - 1];
            // With keys (0, 0) and (1, 1) and a new sample (2, 2), the line gives 1 at time 1, so
            // a curve with a tolerance ends up with (0, 0) and (2, 2). A span of zero would divide
            // by zero, so it falls back to the older value.
            const float span = time - a.Time;
            const float between = span > 0 ? a.Value + (value - a.Value) * (b.Time - a.Time) / span : a.Value;
            const bool flat = a.Value == b.Value && b.Value == value;
            if (flat || (tolerances_[i] > 0 && std::abs(between - b.Value) <= tolerances_[i])) {
                keys[n - 1] = {time, value};
                continue;
            }
        }
        keys.push_back({time, value});
    }
}

void BaseReplayElement::addCurve(const wd::SharedString& path, const wd::nrbf::TypeName& type, const char* property,
                                 std::function<float()> sampler, float tolerance, bool builtByScene) {
    // Resizing first puts the new entry at the index its curve will get. It also cuts off entries
    // left over when a subclass has cleared `_curves`.
    tolerances_.resize(_curves.size(), 0.0f);
    tolerances_.push_back(tolerance);
    builtByScene_.resize(_curves.size(), false);
    builtByScene_.push_back(builtByScene);
    ReplayCurve curve;
    curve.GameObjectPath = path;
    curve.Type = type;
    // One text per property name, which the file then writes once for all the curves naming it.
    static std::unordered_map<std::string, wd::SharedString> names;
    auto [name, added] = names.try_emplace(property, wd::SharedString(property));
    curve.PropertyName = name->second;
    curve.sampler = std::move(sampler);
    _curves.push_back(std::move(curve));
}

std::vector<ReplayCurve> BaseReplayElement::TakeCurves() {
    builtByScene_.resize(_curves.size(), false);
    std::vector<ReplayCurve> out;
    for (size_t i = 0; i < _curves.size(); ++i) {
        ReplayCurve& curve = _curves[i];
        // Samplers hold references into the scene, which the finished replay must not carry.
        curve.sampler = nullptr;
        std::vector<ReplayKey>& keys = curve.Keys;
        const bool constant =
            !keys.empty() && std::all_of(keys.begin(), keys.end(), [&](const ReplayKey& k) { return k.Value == keys[0].Value; });
        if (constant && builtByScene_[i]) {
            keys.clear();
            continue;
        }
        if (constant) keys.resize(1);
        out.push_back(std::move(curve));
    }
    return out;
}
