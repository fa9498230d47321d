/*
 * Sets up an engine that renders into memory, so that tests can draw a scene and compare single
 * pixels. A test adds shapes through rect() or its own objects, then calls frame(), which advances
 * the engine one step and returns the pixels.
 */
#pragma once
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

#include <gtest/gtest.h>

// A fresh engine drawing into a W × H picture in memory, with one camera at the origin.
struct HeadlessScene {
    // Declared first because the renderer and the driver are both initialised from it, and members
    // are destroyed in reverse order.
    wd::Engine engine;
    wd::Renderer& renderer;
    wd::HeadlessDriver driver{engine};
    wd::Camera* camera;

    explicit HeadlessScene(int width = 200, int height = 100, float orthoSize = 5)
        : renderer(engine.emplaceSystem<wd::Renderer>()) {
        // A fatal ASSERT cannot be used in a constructor, since it returns from the function.
        EXPECT_TRUE(renderer.createOffscreen(width, height));
        wd::GameObject* cam = wd::GameObject::create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition(wd::Vec3(0, 0, -10));
        camera = cam->addComponent<wd::Camera>();
        camera->orthographicSize = orthoSize;
        camera->backgroundColor = wd::Color::black();
    }

    wd::SpriteRenderer* rect(const std::string& name, wd::Vec2 pos, wd::Vec2 size, wd::Color color, int order = 0) {
        wd::GameObject* o = wd::GameObject::create(name);
        o->transform().setPosition(wd::Vec3(pos, 0));
        auto* s = o->addComponent<wd::SpriteRenderer>();
        wd::ShapeStyle style;
        // Smoothed edges would blend with the background and spoil exact colour checks near a
        // border.
        style.antialias = false;
        s->setShape(style);
        s->setSize(size);
        s->color = color;
        s->sortingOrder = order;
        return s;
    }

    wd::Picture frame() {
        driver.step();
        return renderer.readPixels();
    }
};

// The default tolerance is about 5 steps of an 8-bit channel, and alpha must match too.
inline bool near(const wd::Color& a, const wd::Color& b, float tolerance = 0.02f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance &&
           std::fabs(a.a - b.a) <= tolerance;
}
#define EXPECT_COLOR(actual, expected)                                                                                           \
    EXPECT_TRUE(near((actual), (expected))) << (actual).toHex(true) << " vs " << (expected).toHex(true)
