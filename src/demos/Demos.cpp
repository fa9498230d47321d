#include "demos/DemoRegistry.h"
#include "demos/MainDemo.h"
#include "demos/PhysicsDemo.h"

// Every demo of `wreckdoll --demo NAME`: one line each.
void registerBuiltInDemos(DemoRegistry& registry) {
    registry.registerDemo("main", buildMainDemo, "sprites, particles, text and a UI panel");
    registry.registerDemo("physics", buildPhysicsDemoScene, "a doll down stairs, a motorised cart, a breaking joint");
}
