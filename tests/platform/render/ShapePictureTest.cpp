#include "HeadlessScene.h"

#include <algorithm>

using namespace wd;

namespace {
// The largest difference of any channel between two pictures of one size, in 0..1.
float largestDifference(const Picture& a, const Picture& b) {
    float most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            Color p = a.at(x, y), q = b.at(x, y);
            most = std::max({most, std::fabs(p.r - q.r), std::fabs(p.g - q.g), std::fabs(p.b - q.b)});
        }
    return most;
}

size_t texturedBatches(const std::vector<DrawList::Batch>& batches) {
    return size_t(std::count_if(batches.begin(), batches.end(), [](const DrawList::Batch& b) { return b.texture != nullptr; }));
}
} // namespace

// Large shapes that keep their look are copied from a picture of themselves after their first
// frame; the picture must show what the triangles showed: soft edges, outlines, gradients, tints.
TEST(ShapePictures, ALargeSteadyShapeLooksTheSameFromItsPicture) {
    HeadlessScene scene(400, 200, 5); // 20 pixels a unit
    scene.camera->backgroundColor = Color::bytes(30, 90, 160);
    struct Look {
        ShapeStyle style;
        Color tint;
    };
    ShapeStyle panel = ShapeStyle::roundedRect(0.6f).withOutline(0.15f, Color::bytes(240, 240, 250));
    panel.withGradient(GradientDirection::Vertical, Color::bytes(20, 24, 40), Color::bytes(60, 70, 110));
    const Look looks[] = {
        {panel, Color::white()},
        {ShapeStyle::ellipse(), Color(0.9f, 0.5f, 0.2f, 0.6f)}, // see-through: blends with the sky
        {ShapeStyle::capsule().withOutline(0.1f, Color::black()), Color::bytes(250, 200, 150)},
    };
    for (const Look& look : looks) {
        GameObject* o = GameObject::create("Shape");
        o->transform().setPosition(Vec3(0.37f, -0.21f, 0)); // not on a whole pixel
        auto* s = o->addComponent<SpriteRenderer>();
        s->setShape(look.style);
        s->setSize(Vec2(12, 6));
        s->color = look.tint;
        std::vector<DrawList::Batch> first, second;
        scene.renderer.drawList().setRecorder(&first);
        Picture triangles = scene.frame();
        scene.renderer.drawList().setRecorder(&second);
        Picture picture = scene.frame();
        scene.renderer.drawList().setRecorder(nullptr);
        EXPECT_EQ(texturedBatches(first), 0u) << "a look seen once is drawn as triangles";
        EXPECT_EQ(texturedBatches(second), 1u) << "a steady look comes from its picture";
        EXPECT_LT(largestDifference(triangles, picture), 4.0f / 255) << int(look.style.kind);
        o->destroy();
        scene.frame();
    }
}

TEST(ShapePictures, SmallTurnedOrChangingShapesStayTriangles) {
    HeadlessScene scene(400, 200, 5);
    scene.rect("Small", Vec2(-6, 0), Vec2(2, 2), Color::white());
    SpriteRenderer* turned = scene.rect("Turned", Vec2(0, 0), Vec2(8, 6), Color::white());
    turned->transform().setLocalAngleZ(10);
    SpriteRenderer* growing = scene.rect("Growing", Vec2(6, 0), Vec2(6, 6), Color::white());
    std::vector<DrawList::Batch> batches;
    scene.renderer.drawList().setRecorder(&batches);
    for (int i = 0; i < 5; ++i) {
        growing->setSize(Vec2(6 + 0.2f * float(i), 6));
        scene.frame();
    }
    scene.renderer.drawList().setRecorder(nullptr);
    EXPECT_EQ(texturedBatches(batches), 0u);
    // Once the bar stops growing it settles into a picture; moving it keeps that picture.
    batches.clear();
    scene.frame();
    scene.renderer.drawList().setRecorder(&batches);
    scene.frame();
    EXPECT_EQ(texturedBatches(batches), 1u);
    batches.clear();
    growing->transform().setPosition(Vec3(5.5f, 0.3f, 0));
    scene.frame();
    scene.renderer.drawList().setRecorder(nullptr);
    EXPECT_EQ(texturedBatches(batches), 1u);
}
