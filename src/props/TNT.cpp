/*
 * Takes a dynamite crate through the phases of a level: held still and passable, simulated, then
 * put back at a remembered place. `awake` fetches the body and collider that the build lambda in
 * `tntType` attached, and the stop and start methods switch both together. Saving and resetting
 * share the stored position and angle.
 */
#include "props/TNT.h"

#include "core/Explosive.h"
#include "core/GameLayers.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "props/ExplosiveCrate.h"
#include "props/ExplosiveSettings.h"
#include "props/LooseBody.h"

void TNT::awake() {
    rigid = getComponent<wd::Rigidbody>();
    col = getComponent<wd::Collider>();
    // Built-in levels never ask for the position: the one it was built at is its place.
    SavePosition();
}

void TNT::StopSimulate() {
    if (rigid) rigid->setKinematic(true);
    if (col) col->setTrigger(true);
}

void TNT::StartSimulate() {
    if (rigid) rigid->setKinematic(false);
    if (col) col->setTrigger(false);
}

void TNT::SavePosition() {
    basePosition = transform().position();
    baseRotation = transform().angleZ();
    saved_ = true;
}

// A reset that comes before any save records the current place first, so the crate is not sent to
// the zero defaults.
void TNT::ResetObject() {
    if (!saved_) SavePosition();
    LooseBody::putBack(gameObject(), rigid, basePosition, baseRotation);
}

PropTypeInfo tntType() {
    PropTypeInfo type;
    type.name = "TNT";
    type.editorName = "TNT";
    type.settings = explosiveSettings({20, 500, 7, 0.6});
    type.settings.push_back(PropSetting::vector2("size", 2, 2, "width and height in units"));
    type.settings.push_back(PropSetting::number("mass", 2, 0.01, 1000, false, "kilograms of the body"));
    type.build = [](wd::GameObject& root, const PropSettings& s) {
        const wd::Vec2 size = s.vector2("size");
        root.setLayer(GameLayers::Prop);
        root.addComponent<wd::Rigidbody>()->setMass(s.number("mass"));
        root.addComponent<wd::BoxCollider>(wd::Vec3(size, 1));
        configureExplosive(*root.addComponent<Explosive>(), s);
        // Added after the body and the collider, because `awake` looks both up and the phase
        // methods skip whichever is null.
        root.addComponent<TNT>();
        drawDynamiteCrate(root, size);
    };
    return type;
}
