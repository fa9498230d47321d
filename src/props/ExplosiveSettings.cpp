/*
 * Declares the blast settings that explosive props have in common and copies the chosen values
 * onto an Explosive. The two functions are tied together by the setting names, so a name changed
 * in one must change in the other.
 */
#include "props/ExplosiveSettings.h"

#include "core/Explosive.h"

// The caller's defaults cover the four numbers; blowUp starts as true for every type.
std::vector<PropSetting> explosiveSettings(const ExplosiveDefaults& d) {
    return {
        PropSetting::number("triggerForce", d.triggerForce, 0, 10000, false,
                            "impact speed (units / s, the knock's speed plus the striking body's) that sets it off"),
        PropSetting::number("blowForce", d.blowForce, 0, 100000, true,
                            "impulse thrown at the doll's hip; a fifth at everything else"),
        PropSetting::number("blowRadius", d.blowRadius, 0.1, 100, true, "reach of the blast in units"),
        PropSetting::number("shakeDuration", d.shakeDuration, 0, 10, false, "seconds the camera shakes"),
        PropSetting::flag("blowUp", true, false, "false: it bangs and vanishes without pushing anything"),
    };
}

void configureExplosive(Explosive& e, const PropSettings& s) {
    e.triggerForce = s.number("triggerForce");
    e.blowForce = s.number("blowForce");
    e.blowRadius = s.number("blowRadius");
    e.shakeDuration = s.number("shakeDuration");
    e.blowUp = s.flag("blowUp");
}
