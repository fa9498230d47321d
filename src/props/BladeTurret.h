#pragma once
#include "props/PropRegistry.h"
#include "props/Turret.h"

// A launcher of exploding blades: a volley of 10 at the doll part that entered its zone.
class BladeTurret : public Turret {
protected:
    void launch(wd::GameObject& projectile) override;
};

PropTypeInfo bladeTurretType();
