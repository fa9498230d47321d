#include "app/DemoRegistry.h"
#include "app/MainDemo.h"

// Every demo of `wreckdoll --demo NAME`: one line each.
void registerBuiltInDemos(DemoRegistry& registry) {
    registry.registerDemo("main", buildMainDemo, "sprites, particles, text and a UI panel");
}
