/*
 * Fills the given registry with the built-in types: each function called here returns a finished
 * PropTypeInfo, which add stores under its own name. PropRegistry::instance() runs this while its
 * registry is still being made, so neither this code nor the type functions may call instance().
 * The order of the lines does not affect lookups, as the table is sorted by name; it would matter
 * only if two types shared a name, when the later one wins.
 */
#include "props/Arrow.h"
#include "props/ArrowShower.h"
#include "props/ArrowTurret.h"
#include "props/Barrel.h"
#include "props/BladeTurret.h"
#include "props/BounceWhenHit.h"
#include "props/Bouncy.h"
#include "props/Boxing.h"
#include "props/BrickWall.h"
#include "props/Crate.h"
#include "props/ExplodingBlade.h"
#include "props/ExplosiveBarrel.h"
#include "props/ExplosiveCrate.h"
#include "props/Fan.h"
#include "props/FieldCannon.h"
#include "props/Meteor.h"
#include "props/MeteorShower.h"
#include "props/Pendulum.h"
#include "props/Piston.h"
#include "props/PistonVer2.h"
#include "props/PropRegistry.h"
#include "props/Saw.h"
#include "props/SpeedUp.h"
#include "props/Spikes.h"
#include "props/Steam.h"
#include "props/TNT.h"

// Every built-in prop and hazard type: one line each.
void registerBuiltInPropTypes(PropRegistry& registry) {
    registry.add(crateType());
    registry.add(barrelType());
    // Explosives and meteors.
    registry.add(explosiveBarrelType());
    registry.add(explosiveCrateType());
    registry.add(meteorType());
    registry.add(meteorShowerType());
    registry.add(tntType());
    // Turrets and projectiles.
    registry.add(arrowType());
    registry.add(explodingBladeType());
    registry.add(arrowTurretType());
    registry.add(bladeTurretType());
    registry.add(arrowShowerType());
    // Movers and bouncers.
    registry.add(sawType());
    registry.add(pistonType());
    registry.add(pistonVer2Type());
    registry.add(fanType());
    registry.add(steamType());
    registry.add(boxingType());
    registry.add(brickWallType());
    registry.add(bouncyType());
    registry.add(bounceWhenHitType());
    registry.add(speedUpType());
    registry.add(pendulumType());
    // Spikes sets no editorName, so it is found by its name and not through findByEditorName.
    registry.add(spikesType());
    registry.add(fieldCannonType());
}
