#pragma once
#include "core/GroundDetector.h"
#include "platform/core/Math.h"
#include "props/PropRegistry.h"

#include <string>

namespace wd {
class Collider;
class Rigidbody;
} // namespace wd

// A turret's arrow: flies straight, passes through trigger zones, sets off the explosive or bomb it meets,
// and sticks into anything else: level geometry (where it stays), a loose body (which it rides),
// or a doll part (which it hurts and pins).
class Arrow : public GroundDetector {
public:
    wd::Rigidbody* rigidbody = nullptr;
    bool canAttach = true;
    bool flying = false;
    float speed = 40; // units / s
    wd::Collider* collider = nullptr;
    wd::Vec3 shootVector{1, 0, 0};
    std::string shootClip = "arrow_shot";
    std::string hitClip = "arrow_hit";
    std::string attachedName;
    float maxRange = 200; // units of flight before a miss is given up (it left the level)

    void shoot();
    void attach(wd::Collider& c);

    void awake() override;
    void update() override;
    void onTriggerEnter(wd::Collider& other) override;

private:
    float travelled_ = 0;
};

PropTypeInfo arrowType();
