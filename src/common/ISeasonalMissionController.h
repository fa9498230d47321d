#pragma once
#include <cstdint>

enum class HalloweenMissionType : int32_t {
    Login = 0,
    DismountTime = 1,
    TotalScore = 2,
    BreakBone = 3,
    OnAir = 4,
    DoFlip = 5,
    BreakVehiclePart = 6,
};

// The seasonal mission controller, fed at the end of every built-in level run. Here rather than
// beside the other hooks because its provider sits in src/progression, below the simulation.
class ISeasonalMissionController {
public:
    virtual ~ISeasonalMissionController() = default;
    virtual void AddMissionProgress(HalloweenMissionType type, float amount) = 0;
};
