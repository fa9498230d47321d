#pragma once
#include "core/Explosive.h"
#include "props/PropRegistry.h"

// A burning rock that explodes on the first thing it touches, whatever the speed; a meteor
// shower drops them during a run. It leaves the scene for good when it explodes.
class Meteor : public Explosive {
public:
    void onCollisionEnter(const wd::Collision& collision) override;

protected:
    void vanish() override;
};

PropTypeInfo meteorType();
