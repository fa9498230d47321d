#pragma once
#include "props/PropRegistry.h"
#include "props/Turret.h"

// A crossbow turret: a volley of 10 arrows at the doll part that entered its zone.
class ArrowTurret : public Turret {
public:
    void awake() override;

protected:
    void launch(wd::GameObject& projectile) override;
};

PropTypeInfo arrowTurretType();
