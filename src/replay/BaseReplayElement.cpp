#include "replay/BaseReplayElement.h"

void BaseReplayElement::AddKey(float time) {
    for (ReplayCurve& curve : _curves) {
        const float value = curve.sampler ? curve.sampler() : 0.0f;
        std::vector<ReplayKey>& keys = curve.Keys;
        const size_t n = keys.size();
        if (n >= 2 && keys[n - 1].Value == value && keys[n - 2].Value == value) keys[n - 1].Time = time;
        else keys.push_back({time, value});
    }
}

void BaseReplayElement::addCurve(const wd::SharedString& path, const wd::nrbf::TypeName& type, const char* property,
                                 std::function<float()> sampler) {
    ReplayCurve curve;
    curve.GameObjectPath = path;
    curve.Type = type;
    curve.PropertyName = property;
    curve.sampler = std::move(sampler);
    _curves.push_back(std::move(curve));
}
