#pragma once
#include "props/PropRegistry.h"

#include <vector>

class Turret;

// The settings and the body both turrets share: a pedestal, a barrel mount that turns, a muzzle,
// and the watched zone (a trigger box around the turret).
std::vector<PropSetting> turretSettings(double delayShoot);
void buildTurret(wd::GameObject& root, Turret& turret, const PropSettings& settings, wd::Color barrelColor);
