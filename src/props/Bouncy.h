#pragma once
#include "platform/core/Component.h"
#include "props/PropRegistry.h"

namespace wd {
class Rigidbody;
}

// A bouncing ball: whenever it lands on the ground it springs off again with the same strength,
// however fast it came down.
class Bouncy : public wd::Component {
public:
    wd::Rigidbody* rigidbody = nullptr;
    float force = 40;

    void awake() override;
    void onCollisionEnter(const wd::Collision& collision) override;
};

PropTypeInfo bouncyType();
