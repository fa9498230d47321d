#pragma once
#include "core/IStaticObject.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "props/PropRegistry.h"

class Explosive;
namespace wd {
class Collider;
class Rigidbody;
} // namespace wd

// A dynamite crate that belongs to the level: untouchable and still until the launch, an
// explosive during the run, and back in its place (whole again) at every reset.
class TNT : public wd::Component, public IStaticObject {
public:
    wd::Rigidbody* rigid = nullptr;
    wd::Collider* col = nullptr;
    wd::Vec3 basePosition{0, 0, 0};
    float baseRotation = 0; // degrees about the view axis

    void StopSimulate() override;
    void StartSimulate() override;
    void SavePosition() override;
    void ResetObject() override;

    void awake() override;

private:
    bool saved_ = false;
};

PropTypeInfo tntType();
