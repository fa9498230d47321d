#pragma once
#include "common/ISeasonalMissionController.h"
#include "platform/base/Event.h"

#include <cstdint>
#include <string>

// One mission of a seasonal event day: what it counts, its goal and EXP (both grow with the day),
// and its progress and collected mark, which live in the preference store under its key.
class HalloweenMission {
public:
    int32_t day = 0; // 0 = the event's first day
    HalloweenMissionType type = HalloweenMissionType::Login;
    wd::Event<> OnProgressChange; // after its progress is written

    HalloweenMission(int32_t day, HalloweenMissionType type) : day(day), type(type) {}

    // "Halloween_" + day + "_" + the type's name, e.g. "Halloween_2_DoFlip".
    std::string Key() const;
    float Progress() const;
    void setProgress(float value);
    bool IsCollected() const;
    void setCollected(bool value);
    bool IsCompleted() const { return Progress() >= Amount(); }
    float Amount() const;
    float Exp() const;
    std::string Description() const;
    // "(110 EXP) Complete (3/5) dismounts": progress truncated and capped at the goal.
    std::string ToString() const;

    // The type's name as declared ("DoFlip"); empty for an unknown value.
    static const char* TypeName(HalloweenMissionType type);
    // The type named so; false when none is.
    static bool TypeFromName(const std::string& name, HalloweenMissionType& out);
};
