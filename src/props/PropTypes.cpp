#include "props/Barrel.h"
#include "props/Crate.h"
#include "props/PropRegistry.h"

// Every built-in prop and hazard type: one line each.
void registerBuiltInPropTypes(PropRegistry& registry) {
    registry.add(crateType());
    registry.add(barrelType());
}
