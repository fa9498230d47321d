#include "HeadlessScene.h"

#include "platform/render/GradientBackground.h"
#include "platform/render/ScreenshotAndBlur.h"
#include "support/TempDir.h"

using namespace wd;

namespace {
const Color kRed = Color::bytes(255, 0, 0);
const Color kBlue = Color::bytes(0, 0, 255);
} // namespace

// 200 × 100 pixels, orthographic size 5: 10 pixels per unit, the world from (-10, -5) to (10, 5).
TEST(Render, ShapesLandWhereTheCameraFramesThem) {
    HeadlessScene scene;
    scene.camera->backgroundColor = Color::bytes(10, 20, 30);
    scene.rect("Box", Vec2(2, 1), Vec2(2, 2), kRed);
    Picture p = scene.frame();
    ASSERT_EQ(p.width(), 200);
    // The box covers x 1..3, y 0..2: pixels 110..130 across, 30..50 down from the top.
    EXPECT_COLOR(p.at(120, 40), kRed);
    EXPECT_COLOR(p.at(111, 31), kRed);
    EXPECT_COLOR(p.at(108, 40), Color::bytes(10, 20, 30));
    EXPECT_COLOR(p.at(120, 52), Color::bytes(10, 20, 30));
    // Moving the camera moves the picture the other way.
    scene.camera->transform().setPosition(Vec3(2, 1, -10));
    p = scene.frame();
    EXPECT_COLOR(p.at(100, 50), kRed);
    EXPECT_COLOR(p.at(125, 50), Color::bytes(10, 20, 30));
}

TEST(Render, SortingOrderDecidesWhatIsOnTop) {
    HeadlessScene scene;
    SpriteRenderer* red = scene.rect("Red", Vec2(0, 0), Vec2(4, 4), kRed, 1);
    SpriteRenderer* blue = scene.rect("Blue", Vec2(1, 0), Vec2(4, 4), kBlue, 0);
    EXPECT_COLOR(scene.frame().at(105, 50), kRed);
    blue->sortingOrder = 2;
    EXPECT_COLOR(scene.frame().at(105, 50), kBlue);
    // Equal orders: the one made later is drawn later.
    red->sortingOrder = blue->sortingOrder = 0;
    EXPECT_COLOR(scene.frame().at(105, 50), kBlue);
    // A higher sorting layer beats any order.
    red->sortingLayer = 1;
    EXPECT_COLOR(scene.frame().at(105, 50), kRed);
}

TEST(Render, TintAlphaAndCullingMask) {
    HeadlessScene scene;
    SpriteRenderer* box = scene.rect("Box", Vec2(0, 0), Vec2(4, 4), Color(1, 1, 1, 0.5f));
    EXPECT_COLOR(scene.frame().at(100, 50), Color(0.5f, 0.5f, 0.5f, 1));
    box->color = Color(0, 1, 0, 1);
    EXPECT_COLOR(scene.frame().at(100, 50), Color(0, 1, 0, 1));
    box->gameObject().setLayer(5);
    scene.camera->cullingMask = ~(1u << 5);
    EXPECT_COLOR(scene.frame().at(100, 50), Color::black());
    box->gameObject().setActive(false);
    scene.camera->cullingMask = ~0u;
    EXPECT_COLOR(scene.frame().at(100, 50), Color::black());
}

// Levels reach far beyond the view: what lies wholly outside it is not drawn at all, what
// straddles its edge is (a turned shape by its turned extent).
TEST(Render, ShapesOutsideTheViewAreSkipped) {
    HeadlessScene scene;
    scene.rect("Far", Vec2(40, 0), Vec2(4, 4), kRed);
    scene.rect("Below", Vec2(0, -7.5f), Vec2(4, 4), kRed);
    SpriteRenderer* edge = scene.rect("Edge", Vec2(11.5f, 0), Vec2(2, 2), kBlue);
    scene.rect("Inside", Vec2(0, 0), Vec2(2, 2), kBlue);
    std::vector<DrawList::Batch> batches;
    scene.renderer.drawList().setRecorder(&batches);
    Picture p = scene.frame();
    size_t vertices = 0;
    for (const auto& b : batches)
        for (const SDL_Vertex& v : b.vertices) {
            ++vertices;
            EXPECT_TRUE(v.position.x > -1 && v.position.x < 201 && v.position.y > -1 && v.position.y < 101)
                << v.position.x << ", " << v.position.y;
        }
    EXPECT_GT(vertices, 0u);
    EXPECT_COLOR(p.at(100, 50), kBlue);
    // Turned by 45 degrees the box reaches past x = 10 into the view.
    edge->transform().setLocalAngleZ(45);
    edge->transform().setPosition(Vec3(11, 0, 0));
    batches.clear();
    p = scene.frame();
    scene.renderer.drawList().setRecorder(nullptr);
    EXPECT_FALSE(batches.empty());
    EXPECT_COLOR(p.at(199, 50), kBlue);
}

TEST(Render, ScreenPointsAndWorldPointsRoundTrip) {
    HeadlessScene scene;
    scene.camera->transform().setPosition(Vec3(3, -2, -10));
    Vec3 screen = scene.camera->worldToScreenPoint(Vec3(5, 0, 0));
    EXPECT_NEAR(screen.x, 100 + 20, 1e-3);
    EXPECT_NEAR(screen.y, 50 + 20, 1e-3); // screen y grows upwards
    EXPECT_NEAR(screen.z, 10, 1e-3);
    Vec3 world = scene.camera->screenToWorldPoint(Vec3(0, 0, 10));
    EXPECT_NEAR(world.x, 3 - 10, 1e-3);
    EXPECT_NEAR(world.y, -2 - 5, 1e-3);
    EXPECT_NEAR(world.z, 0, 1e-3);
    // A viewport of the right half: the same world height in half the width.
    scene.camera->viewport = ViewRect{0.5f, 0, 0.5f, 1};
    EXPECT_NEAR(scene.camera->aspect(), 1.0f, 1e-4);
    EXPECT_NEAR(scene.camera->screenToWorldPoint(Vec3(150, 50, 0)).x, 3, 1e-3);
}

TEST(Render, CaptureAtAnotherSizeKeepsTheWorldHeight) {
    HeadlessScene scene;
    scene.camera->backgroundColor = Color::bytes(0, 0, 40);
    scene.rect("Box", Vec2(0, 0), Vec2(2, 2), kRed);
    // 430 × 322: 32.2 pixels per unit, so the 2-unit box is about 64 pixels high.
    Picture shot = ScreenshotAndBlur::GetScreenshot(*scene.camera, 430, 322);
    ASSERT_EQ(shot.width(), 430);
    ASSERT_EQ(shot.height(), 322);
    int top = -1, bottom = -1;
    for (int y = 0; y < shot.height(); ++y)
        if (near(shot.at(215, y), kRed)) {
            if (top < 0) top = y;
            bottom = y;
        }
    EXPECT_NEAR(bottom - top + 1, 64, 2);
    EXPECT_COLOR(shot.at(5, 5), Color::bytes(0, 0, 40));
    // The screen's own picture is untouched by the capture, and the camera still frames 200 × 100.
    EXPECT_EQ(scene.camera->targetWidth(), 200);
    EXPECT_COLOR(scene.frame().at(100, 50), kRed);
    // The capture encodes to PNG and back.
    wdtest::TempDir dir;
    std::string error;
    ASSERT_TRUE(shot.savePng(dir.file("shot.png"), &error)) << error;
    auto back = Picture::loadPng(dir.file("shot.png"), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->pixels(), shot.pixels());
}

TEST(Render, GradientBackgroundFillsTheView) {
    HeadlessScene scene;
    auto* g = GameObject::create("Sky")->addComponent<GradientBackground>();
    g->top = kBlue;
    g->bottom = kRed;
    scene.rect("Box", Vec2(0, 0), Vec2(1, 1), Color::white());
    Picture p = scene.frame();
    EXPECT_GT(p.at(10, 1).b, 0.95f);
    EXPECT_GT(p.at(10, 98).r, 0.95f);
    EXPECT_COLOR(p.at(100, 50), Color::white()); // drawn behind everything
}

TEST(Render, PictureSpritesFlip) {
    HeadlessScene scene;
    Picture art(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) art.set(x, y, x < 2 ? kRed : kBlue);
    auto* s = GameObject::create("Art")->addComponent<SpriteRenderer>();
    s->setImage(Image::fromPicture(art), 0.5f); // 8 × 4 units
    EXPECT_NEAR(s->size().x, 8, 1e-4);
    Picture p = scene.frame();
    EXPECT_GT(p.at(75, 50).r, 0.9f);
    EXPECT_GT(p.at(125, 50).b, 0.9f);
    s->flipX = true;
    p = scene.frame();
    EXPECT_GT(p.at(75, 50).b, 0.9f);
    EXPECT_GT(p.at(125, 50).r, 0.9f);
}

TEST(Render, VectorShapesCoverTheirOutlines) {
    HeadlessScene scene(200, 200, 10);
    auto* circle = scene.rect("Circle", Vec2(-5, 0), Vec2(6, 6), kRed);
    circle->setShape(ShapeStyle::ellipse());
    auto* capsule = scene.rect("Capsule", Vec2(5, 0), Vec2(2, 8), kBlue);
    capsule->setShape(ShapeStyle::capsule().withOutline(0.5f, Color::white()));
    auto* tri = scene.rect("Triangle", Vec2(0, -7), Vec2(1), Color(0, 1, 0, 1));
    tri->setShape(ShapeStyle::polygon({{-2, -1}, {2, -1}, {0, 2}}));
    Picture p = scene.frame();
    // 10 pixels per unit; the picture's centre is world (0, 0).
    EXPECT_COLOR(p.at(50, 100), kRed);                     // circle centre
    EXPECT_COLOR(p.at(50 - 28, 100), kRed);                // inside its edge
    EXPECT_COLOR(p.at(50 - 28, 100 - 28), Color::black()); // outside the disc, inside its box
    EXPECT_COLOR(p.at(150, 100), kBlue);
    EXPECT_COLOR(p.at(150 - 9, 100), Color::white());  // the outline, inside the edge
    EXPECT_COLOR(p.at(150, 100 - 38), Color::white()); // the rounded end's outline
    EXPECT_COLOR(p.at(100, 170), Color(0, 1, 0, 1));
    EXPECT_COLOR(p.at(100 - 15, 160), Color::black()); // beside the triangle's slope
}

TEST(Render, FillAmountShowsPartOfAShape) {
    HeadlessScene scene;
    SpriteRenderer* bar = scene.rect("Bar", Vec2(0, 0), Vec2(10, 2), kRed);
    bar->setFill(FillRange{FillDirection::Horizontal, 0.3f});
    Picture p = scene.frame();
    EXPECT_COLOR(p.at(52, 50), kRed);
    EXPECT_COLOR(p.at(78, 50), kRed);
    EXPECT_COLOR(p.at(82, 50), Color::black());
}
