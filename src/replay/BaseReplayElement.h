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
    // Samples every curve at `time`. A key that the line between its neighbours gives back within
    // the curve's tolerance is dropped: a body resting for a while costs two keys, a body
    // sliding at an even speed two per stretch.
    void AddKey(float time);
    std::vector<ReplayCurve>& GetCurves() { return _curves; }
    // Hands the curves over for the replay, the samplers dropped. A value that never changed
    // costs one key; one that the scene builds the same way every time (a scale, a colour, a
    // depth) and that never changed is left out: playback then leaves it as the scene has it.
    std::vector<ReplayCurve> TakeCurves();
    void AddCurve(ReplayCurve curve) { _curves.push_back(std::move(curve)); }

protected:
    // `tolerance`: how far a dropped key may lie from what playback makes of its neighbours;
    // `builtByScene`: the value is the scene's own until the run changes it (see TakeCurves).
    void addCurve(const wd::SharedString& path, const wd::nrbf::TypeName& type, const char* property,
                  std::function<float()> sampler, float tolerance = 0, bool builtByScene = false);
    std::vector<ReplayCurve> _curves;
    std::vector<float> tolerances_;  // one per curve
    std::vector<bool> builtByScene_; // one per curve
};
