#pragma once
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

// A headless engine with input, a 1280 × 720 picture, the UI system and a UI root (720 UI units
// high, so one unit is one pixel).
struct UIScene {
    wd::Engine engine;
    wd::InputSystem& input = engine.emplaceSystem<wd::InputSystem>();
    wd::Renderer& renderer = engine.emplaceSystem<wd::Renderer>();
    wd::UISystem& ui = engine.emplaceSystem<wd::UISystem>(&renderer);
    wd::HeadlessDriver frames{engine};
    wd::UIDriver driver{frames, input};
    wd::UIRoot* root;

    explicit UIScene(int width = 1280, int height = 720) {
        EXPECT_TRUE(renderer.createOffscreen(width, height));
        root = wd::UIRoot::create();
    }
    wd::Transform* top() { return &root->transform(); }
};
