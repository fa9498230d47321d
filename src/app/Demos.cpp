/*
 * Gives the registry a name, a scene builder and a description for each demo, before
 * DesktopApp::run looks up the requested name.
 */
#include "app/DemoRegistry.h"
#include "app/MainDemo.h"
#include "app/PhysicsDemo.h"
#include "content/GameplayWindow.h"

// Every demo of `wreckdoll --demo NAME`: one line each.
void registerBuiltInDemos(DemoRegistry& registry) {
    registry.registerDemo("main", buildMainDemo, "sprites, particles, text and a UI panel");
    // The lambda drops the context, which this builder does not take.
    registry.registerDemo("gameplay", [](DemoContext&) { content::buildGameplayWindowScene(); }, "Double Stairs: hold Space, release to launch");
    registry.registerDemo("physics", buildPhysicsDemoScene, "a doll down stairs, a motorised cart, a breaking joint");
}
