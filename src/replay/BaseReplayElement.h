#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "replay/ReplayCurve.h"

class ReplayManager;

// A component that names the properties of its object a replay records, one curve each.
class BaseReplayElement : public wd::Component {
public:
    // Builds the curves, with paths relative to `recorder`'s object.
    virtual void PrepareToRecord(const ReplayManager& recorder) = 0;
    // Samples every curve at `time`. A run of equal values keeps only its first and last key: a
    // resting body costs two keys, however long it rests.
    void AddKey(float time);
    std::vector<ReplayCurve>& GetCurves() { return _curves; }
    void AddCurve(ReplayCurve curve) { _curves.push_back(std::move(curve)); }

protected:
    void addCurve(const wd::SharedString& path, const wd::nrbf::TypeName& type, const char* property,
                  std::function<float()> sampler);
    std::vector<ReplayCurve> _curves;
};
