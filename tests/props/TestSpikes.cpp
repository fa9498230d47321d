/*
 * Describes a prop by its name, editor name and adjustable settings, and supplies a build function
 * that turns a bare object into a working hazard.
 */
#include "TestSpikes.h"

#include "core/GameLayers.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"

PropTypeInfo testSpikesType() {
    PropTypeInfo type;
    type.name = "TestSpikes";
    type.editorName = "TEST_SPIKES";
    type.settings = {
        PropSetting::integer("count", 3, 1, 20, true, "spikes in the row"),
        PropSetting::number("sharpness", 0.5, 0, 1, true),
        PropSetting::flag("hidden", false),
    };
    type.build = [](wd::GameObject& root, const PropSettings& s) {
        root.setLayer(GameLayers::Prop);
        auto* spikes = root.addComponent<TestSpikes>();
        spikes->count = int(s.integer("count"));
        spikes->sharpness = s.number("sharpness");
        // One unit of width a spike: a count of 3 gives a 3 x 1 x 1 zone.
        root.addComponent<wd::BoxCollider>(wd::Vec3(float(spikes->count), 1, 1))->setTrigger(true);
    };
    return type;
}
