#pragma once
#include "core/Explosive.h"
#include "platform/core/Math.h"
#include "props/PropRegistry.h"

namespace wd {
class Collider;
class FixedJoint;
} // namespace wd

// A blade turret's spinning blade: flies straight like an arrow, sticks into the first solid body
// it meets (hurting and pinning a doll part), slows time for a moment and blows up a second
// later. Striking level geometry, it blows up at once.
class ExplodingBlade : public Explosive {
public:
    bool canAttach = true;
    bool flying = false;
    float speed = 30;
    wd::Collider* collider = nullptr;
    wd::Vec3 shootVector{1, 0, 0};
    float fuse = 1;       // seconds of game time from sticking to the blast
    float maxRange = 200; // units of flight before a miss is given up

    void shoot();
    void attach(wd::Collider& c);

    void awake() override;
    void update() override;
    void onTriggerEnter(wd::Collider& other) override;

protected:
    void vanish() override;

private:
    wd::Routine fuseRoutine();
    wd::Ref<wd::FixedJoint> joint_;
    float travelled_ = 0;
};

PropTypeInfo explodingBladeType();
