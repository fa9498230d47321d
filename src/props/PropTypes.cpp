#include "props/Barrel.h"
#include "props/Crate.h"
#include "props/ExplosiveBarrel.h"
#include "props/ExplosiveCrate.h"
#include "props/Meteor.h"
#include "props/MeteorShower.h"
#include "props/PropRegistry.h"
#include "props/TNT.h"

// Every built-in prop and hazard type: one line each.
void registerBuiltInPropTypes(PropRegistry& registry) {
    registry.add(crateType());
    registry.add(barrelType());
    registry.add(explosiveBarrelType());
    registry.add(explosiveCrateType());
    registry.add(meteorType());
    registry.add(meteorShowerType());
    registry.add(tntType());
}
