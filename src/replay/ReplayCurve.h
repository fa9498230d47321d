#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/nrbf/NrbfMapping.h"
#include "replay/ReplayKey.h"

// The component kinds whose properties replays record, as their type objects name them.
namespace ReplayTypes {
inline const wd::nrbf::TypeName Transform{"Wreckdoll.Engine.Transform",
                                          "Wreckdoll.Engine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"};
inline const wd::nrbf::TypeName SpriteRenderer{"Wreckdoll.Engine.SpriteRenderer",
                                               "Wreckdoll.Engine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"};
inline const wd::nrbf::TypeName Camera{"Wreckdoll.Engine.Camera",
                                       "Wreckdoll.Engine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"};
inline const wd::nrbf::TypeName ScoreReplayElement{"ScoreReplayElement",
                                                   "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"};
} // namespace ReplayTypes

// The samples of one property of one object over record time.
struct ReplayCurve {
    std::function<float()> sampler;  // reads the live value while recording; never stored
    wd::SharedString GameObjectPath; // path of the object below the recorder's object
    wd::nrbf::TypeName Type;         // the component kind holding the property; empty for none
    wd::SharedString PropertyName;
    std::vector<ReplayKey> Keys; // in time order
    bool KeysIsNull = false;     // a file's null list, kept null while `Keys` stays empty

    // Appends (time, the sampler's current value).
    void AddKey(float time) { Keys.push_back({time, sampler ? sampler() : 0.0f}); }

    // Equal stored content (the sampler is not compared).
    bool sameContent(const ReplayCurve& o) const {
        return GameObjectPath == o.GameObjectPath && Type == o.Type && PropertyName == o.PropertyName && Keys == o.Keys &&
               KeysIsNull == o.KeysIsNull;
    }
};
