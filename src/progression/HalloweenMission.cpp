/*
 * Derives a mission's goal, EXP and text from a fixed rule table and keeps its progress and
 * collected mark in the preference store. The object caches neither of the two: day and type form
 * the key, so two objects with the same pair share one stored state. A type without a rule yields
 * zero or empty text instead of failing.
 */
#include "progression/HalloweenMission.h"

#include "platform/store/PreferenceStore.h"

#include <algorithm>
#include <cmath>

namespace {

struct TypeRule {
    HalloweenMissionType type;
    const char* name;
    float goal, goalPerDay, exp, expPerDay;
    const char* description;
};

// Goal and EXP are base + per-day * day, counting from day 0: DoFlip on day 2 needs 5 + 4 * 2 = 13
// flips and gives 130 + 20 * 2 = 170 EXP. The names are part of the stored keys, so renaming one
// would cut missions off from their saved progress.
constexpr TypeRule kRules[] = {
    {HalloweenMissionType::Login, "Login", 1, 0, 100, 0, "Login {0}"},
    {HalloweenMissionType::DismountTime, "DismountTime", 5, 2, 110, 10, "Complete {0} dismounts"},
    {HalloweenMissionType::TotalScore, "TotalScore", 30000, 50000, 110, 15, "Score {0} totals"},
    {HalloweenMissionType::BreakBone, "BreakBone", 5, 4, 150, 20, "Break {0} bone"},
    {HalloweenMissionType::OnAir, "OnAir", 10, 8, 120, 10, "On air {0} seconds"},
    {HalloweenMissionType::DoFlip, "DoFlip", 5, 4, 130, 20, "Do {0} flips"},
    {HalloweenMissionType::BreakVehiclePart, "BreakVehiclePart", 10, 12, 120, 10, "Break {0} vehicle parts"},
};

const TypeRule* rule(HalloweenMissionType type) {
    for (const TypeRule& r : kRules)
        if (r.type == type) return &r;
    return nullptr;
}

// Cuts toward zero, so 4.9 of 5 shows as 4 and a goal does not look met too early. NaN and
// infinity are caught first because converting them to an integer is undefined.
std::string wholeNumber(float value) {
    if (!std::isfinite(value)) return "0";
    return std::to_string(int64_t(std::trunc(value)));
}

} // namespace

const char* HalloweenMission::TypeName(HalloweenMissionType type) {
    const TypeRule* r = rule(type);
    return r ? r->name : "";
}

bool HalloweenMission::TypeFromName(const std::string& name, HalloweenMissionType& out) {
    for (const TypeRule& r : kRules)
        if (name == r.name) {
            out = r.type;
            return true;
        }
    return false;
}

std::string HalloweenMission::Key() const { return "Halloween_" + std::to_string(day) + "_" + TypeName(type); }

float HalloweenMission::Progress() const { return wd::Prefs::getFloat(Key() + "_Progress", 0.0f); }

void HalloweenMission::setProgress(float value) {
    wd::Prefs::setFloat(Key() + "_Progress", value);
    OnProgressChange();
}

bool HalloweenMission::IsCollected() const { return wd::Prefs::getInt(Key() + "_Collected", 0) == 1; }
void HalloweenMission::setCollected(bool value) { wd::Prefs::setInt(Key() + "_Collected", value ? 1 : 0); }

float HalloweenMission::Amount() const {
    const TypeRule* r = rule(type);
    return r ? r->goal + r->goalPerDay * float(day) : 0.0f;
}

float HalloweenMission::Exp() const {
    const TypeRule* r = rule(type);
    return r ? r->exp + r->expPerDay * float(day) : 0.0f;
}

std::string HalloweenMission::Description() const {
    const TypeRule* r = rule(type);
    return r ? r->description : "";
}

std::string HalloweenMission::ToString() const {
    const float goal = Amount();
    // Limits the displayed number alone; the stored progress may run past the goal.
    const float shown = std::min(std::max(Progress(), 0.0f), goal);
    std::string text = Description();
    const size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, "(" + wholeNumber(shown) + "/" + wholeNumber(goal) + ")");
    return "(" + wholeNumber(Exp()) + " EXP) " + text;
}
