#pragma once
#include "core/Kit.h"

namespace wd {
class GameObject;
}

// A pinwheel on the doll: each use spins its fan and lifts the doll for a while.
class PinWheel : public Kit {
public:
    wd::Ref<wd::GameObject> fan; // the spinning visual, shown while it lifts
    float launchDuration = 0;
    float launchForce = 0;

    int useKit() override;
    void update() override; // spins the fan while it shows

private:
    wd::Routine lift();
};
