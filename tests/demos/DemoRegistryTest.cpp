/*
 * Checks that a demo registry finds built-in and added demos by name, gives an empty result for an
 * unknown name, and builds a demo with the engine it is handed.
 */
#include "demos/DemoRegistry.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

TEST(DemoRegistry, FindsDemosByNameAndBuildsThemWithTheRunningEngine) {
    DemoRegistry registry;
    registerBuiltInDemos(registry);
    EXPECT_TRUE(registry.find(DemoRegistry::kDefault));
    EXPECT_TRUE(registry.find("physics"));
    EXPECT_FALSE(registry.find("missing"));

    wd::Engine engine;
    auto& input = engine.emplaceSystem<wd::InputSystem>();
    auto& audio = engine.emplaceSystem<wd::AudioSystem>(true);
    auto& renderer = engine.emplaceSystem<wd::Renderer>();
    auto& ui = engine.emplaceSystem<wd::UISystem>(&renderer);
    // The demo stores the address of its context's engine here; equality with the local engine
    // shows that the context refers to it and holds no copy.
    wd::Engine* seen = nullptr;
    registry.registerDemo(
        "extra", [&](DemoContext& context) { seen = &context.engine; }, "a test demo");
    const DemoRegistry::Demo* extra = registry.find("extra");
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->description, "a test demo");
    DemoContext context{engine, renderer, ui, input, audio};
    extra->build(context);
    EXPECT_EQ(seen, &engine);
}
