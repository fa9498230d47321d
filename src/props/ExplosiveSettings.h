#pragma once
#include "props/PropRegistry.h"

#include <vector>

class Explosive;

// The settings every explosive type declares (the blast and what sets it off), with its own defaults.
struct ExplosiveDefaults {
    double triggerForce = 20;
    double blowForce = 400;
    double blowRadius = 6;
    double shakeDuration = 0.5;
};
std::vector<PropSetting> explosiveSettings(const ExplosiveDefaults& defaults);
// Copies those settings onto the component.
void configureExplosive(Explosive& explosive, const PropSettings& settings);
