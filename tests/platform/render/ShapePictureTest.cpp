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

// Shapes that keep their look are copied from a picture of themselves after their first frame;
// the picture must show what the triangles showed: soft edges, outlines, gradients, tints, turns.
TEST(ShapePictures, ASteadyShapeLooksTheSameFromItsPicture) {
    HeadlessScene scene(400, 200, 5); // 20 pixels a unit
    scene.camera->backgroundColor = Color::bytes(30, 90, 160);
    struct Look {
        ShapeStyle style;
        Color tint;
        float angle = 0;
    };
    ShapeStyle panel = ShapeStyle::roundedRect(0.6f).withOutline(0.15f, Color::bytes(240, 240, 250));
    panel.withGradient(GradientDirection::Vertical, Color::bytes(20, 24, 40), Color::bytes(60, 70, 110));
    const Look looks[] = {
        {panel, Color::white()},
        {ShapeStyle::ellipse(), Color(0.9f, 0.5f, 0.2f, 0.6f)}, // see-through: blends with the sky
        {ShapeStyle::capsule().withOutline(0.1f, Color::black()), Color::bytes(250, 200, 150)},
        {ShapeStyle::roundedRect(1).withOutline(0.2f, Color::black()), Color::bytes(90, 200, 120), 33}, // a doll's part at rest
    };
    for (const Look& look : looks) {
        GameObject* o = GameObject::create("Shape");
        o->transform().setPosition(Vec3(0.37f, -0.21f, 0)); // not on a whole pixel
        o->transform().setLocalAngleZ(look.angle);
        auto* s = o->addComponent<SpriteRenderer>();
        s->setShape(look.style);
        // Turned, a smaller box: wholly in view, where the triangles are not cut at the edge.
        s->setSize(look.angle != 0 ? Vec2(8, 4) : Vec2(12, 6));
        s->color = look.tint;
        std::vector<DrawList::Batch> first, second;
        scene.renderer.drawList().setRecorder(&first);
        Picture triangles = scene.frame();
        scene.renderer.drawList().setRecorder(&second);
        Picture picture = scene.frame();
        scene.renderer.drawList().setRecorder(nullptr);
        EXPECT_EQ(texturedBatches(first), 0u) << "a look seen once is drawn as triangles";
        EXPECT_EQ(texturedBatches(second), 1u) << "a steady look comes from its picture";
        EXPECT_LT(largestDifference(triangles, picture), 4.0f / 255) << int(look.style.kind) << " turned " << look.angle;
        o->destroy();
        scene.frame();
    }
}

TEST(ShapePictures, TinyOrChangingShapesStayTriangles) {
    HeadlessScene scene(400, 200, 5); // 20 pixels a unit
    scene.rect("Tiny", Vec2(-6, 0), Vec2(0.5f, 0.5f), Color::white());
    SpriteRenderer* turning = scene.rect("Turning", Vec2(0, 0), Vec2(8, 6), Color::white());
    SpriteRenderer* growing = scene.rect("Growing", Vec2(6, 0), Vec2(6, 6), Color::white());
    std::vector<DrawList::Batch> batches;
    scene.renderer.drawList().setRecorder(&batches);
    for (int i = 0; i < 5; ++i) {
        growing->setSize(Vec2(6 + 0.2f * float(i), 6));
        turning->transform().setLocalAngleZ(float(i) * 3);
        scene.frame();
    }
    scene.renderer.drawList().setRecorder(nullptr);
    EXPECT_EQ(texturedBatches(batches), 0u);
    // Once they hold still they settle into pictures; moving one keeps its picture.
    batches.clear();
    scene.frame();
    scene.renderer.drawList().setRecorder(&batches);
    scene.frame();
    EXPECT_EQ(texturedBatches(batches), 2u);
    batches.clear();
    growing->transform().setPosition(Vec3(5.5f, 0.3f, 0));
    scene.frame();
    scene.renderer.drawList().setRecorder(nullptr);
    EXPECT_EQ(texturedBatches(batches), 2u);
}
