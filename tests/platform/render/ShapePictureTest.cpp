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

// Large shapes that keep their look are copied from a picture of themselves once they have held
// it for a few frames; the picture must show what the triangles showed: soft edges, outlines,
// gradients, tints.
TEST(ShapePictures, ALargeSteadyShapeLooksTheSameFromItsPicture) {
    HeadlessScene scene(800, 400, 10); // 20 pixels a unit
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
        std::vector<DrawList::Batch> early, steady;
        scene.renderer.drawList().setRecorder(&early);
        Picture triangles = scene.frame();
        scene.frame();
        scene.renderer.drawList().setRecorder(&steady);
        Picture picture = scene.frame();
        scene.renderer.drawList().setRecorder(nullptr);
        EXPECT_EQ(texturedBatches(early), 0u) << "a look seen for two frames is drawn as triangles";
        EXPECT_EQ(texturedBatches(steady), 1u) << "a steady look comes from its picture";
        EXPECT_LT(largestDifference(triangles, picture), 4.0f / 255) << int(look.style.kind);
        o->destroy();
        scene.frame();
    }
}

TEST(ShapePictures, TinyOrChangingShapesStayTrianglesAndSettleIntoPicturesOnceStill) {
    HeadlessScene scene(400, 200, 5);                                  // 20 pixels a unit
    scene.rect("Tiny", Vec2(-8, 4), Vec2(0.6f, 0.6f), Color::white()); // 12 x 12 pixels
    SpriteRenderer* turning = scene.rect("Turning", Vec2(-3, 0), Vec2(5, 3), Color::white());
    SpriteRenderer* growing = scene.rect("Growing", Vec2(6, 0), Vec2(6, 6), Color::white());
    std::vector<DrawList::Batch> batches;
    scene.renderer.drawList().setRecorder(&batches);
    for (int i = 0; i < 5; ++i) {
        turning->transform().setLocalAngleZ(10 + 3 * float(i));
        growing->setSize(Vec2(6 + 0.2f * float(i), 6));
        scene.frame();
    }
    scene.renderer.drawList().setRecorder(nullptr);
    EXPECT_EQ(texturedBatches(batches), 0u);
    // Once they stop, the turned shape and the bar settle into pictures (the tiny one never);
    // moving the bar keeps its picture.
    batches.clear();
    scene.frame();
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

// What would cost more as a picture than as triangles stays triangles: a look that holds only for
// the frames between two physics steps (a zooming camera's view), and a shape bigger than the
// screen, of which only the part on screen is ever filled.
TEST(ShapePictures, LooksThatHoldOnlyBetweenPhysicsStepsOrOutgrowTheScreenStayTriangles) {
    HeadlessScene scene(400, 200, 5); // 20 pixels a unit, 80,000 pixels in all
    SpriteRenderer* stepping = scene.rect("Stepping", Vec2(-5, 0), Vec2(6, 6), Color::white());
    scene.rect("Huge", Vec2(0, 0), Vec2(30, 12), Color::bytes(90, 160, 60), -1); // 600 x 240 pixels
    std::vector<DrawList::Batch> batches;
    scene.renderer.drawList().setRecorder(&batches);
    for (int i = 0; i < 12; ++i) {
        stepping->transform().setLocalScale(Vec3(1 + 0.04f * float(i / 2), 1, 1)); // each scale for two frames
        scene.frame();
    }
    scene.renderer.drawList().setRecorder(nullptr);
    EXPECT_EQ(texturedBatches(batches), 0u);
}

// A look that creeps (a camera coming to rest) keeps its picture while the shape's edges move by
// under half a pixel.
TEST(ShapePictures, CreepingLooksKeepTheirPicture) {
    HeadlessScene scene(400, 200, 5);
    SpriteRenderer* creeping = scene.rect("Creeping", Vec2(-5, 0), Vec2(8, 4), Color::white()); // 160 x 80 pixels
    for (int i = 0; i < 3; ++i) scene.frame();
    std::vector<DrawList::Batch> batches;
    std::vector<SDL_Texture*> textures;
    for (int i = 0; i < 6; ++i) {
        creeping->transform().setLocalScale(Vec3(1 + 0.000005f * float(i), 1, 1)); // a thousandth of a pixel a frame
        batches.clear();
        scene.renderer.drawList().setRecorder(&batches);
        scene.frame();
        scene.renderer.drawList().setRecorder(nullptr);
        for (const auto& b : batches)
            if (b.texture) textures.push_back(b.texture);
    }
    ASSERT_EQ(textures.size(), 6u);
    EXPECT_EQ(std::count(textures.begin(), textures.end(), textures.front()), 6) << "one picture throughout";
}

// A picture bigger than one drawing pass's share of pixels goes in a band of rows at a time; the
// shape is drawn as triangles until it is whole, and the bands meet without a seam.
TEST(ShapePictures, ABigPictureGoesInOverSeveralFramesWithoutSeams) {
    HeadlessScene scene(800, 400, 10); // 20 pixels a unit
    scene.camera->backgroundColor = Color::bytes(30, 90, 160);
    ShapeStyle panel = ShapeStyle::roundedRect(0.6f).withOutline(0.15f, Color::bytes(240, 240, 250));
    panel.withGradient(GradientDirection::Vertical, Color::bytes(20, 24, 40), Color::bytes(60, 70, 110));
    GameObject* o = GameObject::create("Big");
    auto* s = o->addComponent<SpriteRenderer>();
    s->setShape(panel);
    s->setSize(Vec2(36, 16)); // 720 x 320 pixels: more than one pass paints
    ASSERT_GT(720.0f * 320.0f, ShapePicture::kPixelsPerPass);
    ASSERT_LT(720.0f * 320.0f, 2 * ShapePicture::kPixelsPerPass);
    const Picture triangles = scene.frame();
    std::vector<size_t> pictured;
    Picture last;
    for (int i = 0; i < 4; ++i) {
        std::vector<DrawList::Batch> batches;
        scene.renderer.drawList().setRecorder(&batches);
        last = scene.frame();
        scene.renderer.drawList().setRecorder(nullptr);
        pictured.push_back(texturedBatches(batches));
    }
    // Frame 2 waits for the look to hold, frame 3 paints the first band, frame 4 the rest and
    // copies the picture, as does frame 5.
    EXPECT_EQ(pictured, (std::vector<size_t>{0, 0, 1, 1}));
    EXPECT_LT(largestDifference(triangles, last), 4.0f / 255);
}
