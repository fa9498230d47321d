#pragma once
#include "common/Singleton.h"
#include "platform/base/Event.h"
#include "platform/core/GameObject.h"

#include <vector>

class Doll;
class Vehicle;

// The menu's demo crash: a doll on a vehicle that the menu's animation launches, slows and lets
// fall. The scene's animation and triggers call startSimulate, SlowTime and NormalTime.
class PhysicVisualMenu : public Singleton<PhysicVisualMenu> {
public:
    Doll* doll = nullptr;
    Vehicle* vehicle = nullptr;
    wd::Event<> onSlowTIme;
    std::vector<wd::Ref<wd::GameObject>> tnts;

    void LoadOnceTime() override;
    void startSimulate();
    void SlowTime();
    void NormalTime();

private:
    wd::Routine slowRoutine();
};
