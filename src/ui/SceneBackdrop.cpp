/*
 * Builds a menu scene's backdrop in code: the main camera, a gradient sky, the decorations, three
 * hills, then the ground with its grass strip. Hills, ground and grass go through one helper that
 * scales position and size by the same factor, so the picture keeps its layout at another camera
 * height. Sky and ground are coloured by the components added to them.
 */
#include "ui/SceneBackdrop.h"

#include "core/BackgroundController.h"
#include "core/Ground.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/GradientBackground.h"
#include "platform/render/SpriteRenderer.h"
#include "ui/MenuDecorations.h"

namespace scenes {
namespace {

wd::GameObject* shape(const char* name, wd::ShapeStyle style, wd::Vec2 size, wd::Color color, wd::Vec2 at, int order, float k) {
    wd::GameObject* o = wd::GameObject::create(name);
    o->transform().setPosition(wd::Vec3(at * k, 0));
    auto* s = o->addComponent<wd::SpriteRenderer>();
    s->setShape(std::move(style));
    s->setSize(size * k);
    s->color = color;
    s->sortingOrder = order;
    return o;
}

} // namespace

void buildBackdrop(float viewSize) {
    // 1 at the default half height of 6; at 9 it is 1.5, so the hill of 18 by 7 at (-9, -4)
    // becomes 27 by 10.5 at (-13.5, -6).
    const float k = viewSize / 6;
    wd::GameObject* cameraObject = wd::GameObject::create("Main Camera");
    cameraObject->setTag("MainCamera");
    cameraObject->transform().setPosition({0, 0, -10});
    cameraObject->addComponent<wd::Camera>()->orthographicSize = viewSize;
    wd::GameObject* sky = wd::GameObject::create("Sky");
    sky->addComponent<wd::GradientBackground>();
    sky->addComponent<BackgroundController>()->ApplyGradient();
    MenuDecorations::build(k);
    const wd::Color far = wd::Color::bytes(74, 92, 120), near = wd::Color::bytes(58, 76, 92);
    shape("FarHill", wd::ShapeStyle::ellipse(), {18, 7}, far, {-9, -4}, -50, k);
    shape("FarHill", wd::ShapeStyle::ellipse(), {22, 8}, far.withAlpha(0.9f), {8, -4.5f}, -50, k);
    shape("NearHill", wd::ShapeStyle::ellipse(), {16, 5}, near, {-2, -5.5f}, -45, k);
    // Drawn light, darker at the bottom, so that the chosen ground colour tints it as in a run.
    wd::ShapeStyle ground = wd::ShapeStyle::rect();
    ground.withGradient(wd::GradientDirection::Vertical, wd::Color::bytes(120, 120, 120), wd::Color::bytes(235, 235, 235));
    shape("Ground", ground, {40, 3}, wd::Color::white(), {0, -6}, -10, k)->addComponent<Ground>()->UpdateColorGround();
    // The ground's top edge lies at -6 + 1.5 = -4.5, so this strip, from -4.7 to -4.4, covers it;
    // order -9 against the ground's -10 sets their layering.
    shape("Grass", wd::ShapeStyle::roundedRect(0.1f), {40, 0.3f}, wd::Color::bytes(118, 160, 80), {0, -4.55f}, -9, k);
}

} // namespace scenes
