#include "replay/BaseReplayElement.h"

#include <cmath>
#include <string>
#include <unordered_map>

void BaseReplayElement::AddKey(float time) {
    tolerances_.resize(_curves.size(), 0.0f);
    for (size_t i = 0; i < _curves.size(); ++i) {
        ReplayCurve& curve = _curves[i];
        const float value = curve.sampler ? curve.sampler() : 0.0f;
        std::vector<ReplayKey>& keys = curve.Keys;
        const size_t n = keys.size();
        if (n >= 2) {
            // The last key goes when the line from the one before it to the new value passes it.
            const ReplayKey &a = keys[n - 2], &b = keys[n - 1];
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
                                 std::function<float()> sampler, float tolerance) {
    tolerances_.resize(_curves.size(), 0.0f);
    tolerances_.push_back(tolerance);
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
