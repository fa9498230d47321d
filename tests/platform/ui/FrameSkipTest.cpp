#include "UIScene.h"

#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIBuilder.h"

#include <functional>

using namespace wd;

namespace {
bool samePicture(const Picture& a, const Picture& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!(a.at(x, y) == b.at(x, y))) return false;
    return true;
}
} // namespace

// A window loop leaves a frame undrawn (and unshown) only when it is the very frame drawn last:
// the smallest move, a changed text of the same size (its texture may even land at the freed
// one's address), a lost target, each must draw again.
TEST(FrameSkip, OnlyAFrameIdenticalToTheLastIsLeftUndrawn) {
    UIScene s(320, 180);
    GameObject* cam = GameObject::create("Main Camera");
    cam->transform().setPosition(Vec3(0, 0, -10));
    cam->addComponent<Camera>()->orthographicSize = 5;
    auto* box = GameObject::create("Box")->addComponent<SpriteRenderer>();
    box->setShape(ShapeStyle::roundedRect(0.5f).withOutline(0.1f, Color::black()));
    box->setSize(Vec2(3, 2));
    auto* dot = GameObject::create("Dot")->addComponent<SpriteRenderer>(); // small: always triangles
    dot->setShape(ShapeStyle::ellipse());
    dot->setSize(Vec2(0.5f, 0.5f));
    dot->transform().setPosition(Vec3(3, 0, 0));
    Label* score = UIBuilder::label(s.top(), "Score", "10", 60);
    score->color = Color::white(); // untinted: its picture is copied as it is from the first frame
    s.renderer.skipUnchangedFrames = true;

    // Frames until nothing changes any more (a shape that held its look turns into its picture:
    // the frames while it waits for one are alike, so one undrawn frame is not yet the end).
    auto settle = [&] {
        int undrawn = 0;
        for (int i = 0; i < 300; ++i) {
            s.frames.step();
            undrawn = s.renderer.frameDrawn() ? 0 : undrawn + 1;
            if (undrawn == 8) return true;
        }
        return false;
    };
    s.frames.step();
    EXPECT_TRUE(s.renderer.frameDrawn()) << "the first frame";
    ASSERT_TRUE(settle());
    const struct Step {
        const char* what;
        std::function<void()> change;
        bool drawn;
        bool settled; // no picture in the making, so a whole frame drawn now shows the same
    } steps[] = {
        {"nothing changed", [] {}, false, true},
        {"still nothing", [] {}, false, true},
        {"the dot moved by a hundredth of a pixel", [&] { dot->transform().setPosition(Vec3(3.0005f, 0, 0)); }, true, true},
        {"settled again", [] {}, false, true},
        {"the score's text changed, same size", [&] { score->setText("12"); }, true, true},
        {"the target was lost", [&] { s.renderer.invalidate(); }, true, true},
        {"the box's colour changed", [&] { box->color = Color::bytes(200, 40, 40); }, true, false},
        {"the box in its new colour, settled", [&] { EXPECT_TRUE(settle()); }, false, true},
    };
    for (const Step& step : steps) {
        step.change();
        const Picture before = s.renderer.readPixels(); // what the target shows going into the frame
        s.frames.step();
        EXPECT_EQ(s.renderer.frameDrawn(), step.drawn) << step.what;
        Picture now = s.renderer.readPixels();
        if (!step.drawn) EXPECT_TRUE(samePicture(before, now)) << step.what << ": the target still shows the last frame";
        if (step.settled) {
            // What was drawn in part is what a whole frame shows.
            s.renderer.invalidate();
            s.renderer.render();
            EXPECT_TRUE(samePicture(now, s.renderer.readPixels())) << step.what;
        }
    }
    // A change in one part draws that part again (the batch it is in), not the whole target.
    dot->transform().setPosition(Vec3(3.2f, 0, 0));
    s.frames.step();
    ASSERT_TRUE(s.renderer.drawnArea().has_value());
    EXPECT_LT(s.renderer.drawnArea()->w * s.renderer.drawnArea()->h, 320 * 180 / 4);
    // Off, as headless runs and captures have it: every frame is drawn.
    s.renderer.skipUnchangedFrames = false;
    s.frames.step();
    EXPECT_TRUE(s.renderer.frameDrawn());
}
