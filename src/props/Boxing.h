#pragma once
#include "platform/core/Component.h"
#include "props/PropRegistry.h"

namespace wd {
class Rigidbody;
}

// A boxing glove on a spring: the first doll part to touch it in a run is punched away from it;
// the glove shoots out and springs back. The level's reset re-arms it.
class Boxing : public wd::Component {
public:
    bool canActive = true;
    float punchForce = 250;
    float reach = 1.6f;      // how far the glove shoots out along its right direction
    float punchTime = 0.35f; // seconds out and back
    wd::Rigidbody* savedRB = nullptr;
    wd::Ref<wd::GameObject> spring; // the coil, stretched to follow the glove
    float gloveRadius = 0.6f;
    float coilStart = -1.15f; // where the coil leaves the housing (x along the housing)

    void ResetBoxing();

    void awake() override;
    void update() override;
    void onCollisionEnter(const wd::Collision& collision) override;

private:
    wd::Routine punch(wd::Ref<wd::Rigidbody> target);
    void place(float extension);
    float animation_ = -1; // seconds into the glove's animation; < 0: at rest
    wd::Vec3 rest_{0, 0, 0};
};

PropTypeInfo boxingType();
