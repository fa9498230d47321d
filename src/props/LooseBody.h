#pragma once
#include "core/IStaticObject.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace wd {
class Rigidbody;
}

// A loose body the level itself places (a crate, an explosive barrel): the run leaves it wherever
// it was knocked, and every reset puts it back where the level stood it, whole and still, so
// "Try again" plays the same level as the first run.
class LooseBody : public wd::Component, public IStaticObject {
public:
    wd::Rigidbody* rigid = nullptr;
    wd::Vec3 basePosition{0, 0, 0};
    float baseRotation = 0; // degrees about the view axis

    void StopSimulate() override {}
    void StartSimulate() override {}
    void SavePosition() override;
    void ResetObject() override;

    void awake() override;

    // Gives `object` a LooseBody when it is a single free body that nothing else of the level puts
    // back (hazards with their own reset keep it).
    static void attachIfLoose(wd::GameObject& object);
    // Stands `object` at its place, active and still, its explosive armed again.
    static void putBack(wd::GameObject& object, wd::Rigidbody* rigid, wd::Vec3 position, float angle);
};
