// A replay exported from a drawn scene: the span around the biggest hit, the export's size, and
// an export stepped a few frames at a time whose picture shows the scene at each moment.
#include <gtest/gtest.h>

#include "platform/base/AtomicFile.h"
#include "platform/base/DataFolder.h"
#include "platform/render/HeadlessScene.h"
#include "platform/render/ScreenshotAndBlur.h"
#include "replay/ReplayExport.h"
#include "support/GifReadBack.h"
#include "support/TempDir.h"

namespace {

TEST(ReplayExportSpan, FiveSecondsAroundTheHitInsideTheReplay) {
    struct Case {
        float moment, length, start, end;
    };
    const Case cases[] = {
        {20, 60, 17.5f, 22.5f}, // in the middle
        {1, 60, 0, 5},          // near the start: moved later
        {59, 60, 55, 60},       // near the end: moved earlier
        {2, 3, 0, 3},           // a replay shorter than the span: all of it
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ReplayExport::Span span = ReplayExport::around(c.moment, c.length);
        EXPECT_FLOAT_EQ(span.start, c.start) << c.moment << " of " << c.length;
        EXPECT_FLOAT_EQ(span.end, c.end) << c.moment << " of " << c.length;
    }
}

TEST(ReplayExportSpan, AtMost640WideInTheViewsShape) {
    struct Case {
        int width, height, outWidth, outHeight;
    };
    const Case cases[] = {{1280, 720, 640, 360}, {1920, 1080, 640, 360}, {480, 320, 480, 320}, {1001, 333, 640, 212}};
    for (const Case& c : cases) {
        int w = 0, h = 0;
        ReplayExport::exportSize(c.width, c.height, w, h);
        EXPECT_EQ(w, c.outWidth) << c.width << "x" << c.height;
        EXPECT_EQ(h, c.outHeight) << c.width << "x" << c.height;
    }
}

// Where the red block's left edge is in the picture's middle row (-1 when it is not there).
int blockColumn(const wd::Picture& p) {
    for (int x = 0; x < p.width(); ++x) {
        wd::Color c = p.at(x, p.height() / 2);
        if (c.r > 0.8f && c.g < 0.3f) return x;
    }
    return -1;
}

TEST(ReplayExportRun, StepsAFewFramesAtATimeAndShowsEachMoment) {
    wdtest::TempDir dir;
    wd::DataFolder::set(dir.path());
    HeadlessScene scene(320, 180, 5);
    scene.camera->backgroundColor = wd::Color::bytes(40, 60, 90);
    wd::SpriteRenderer* block = scene.rect("Block", wd::Vec2(-6, 0), wd::Vec2(1, 1), wd::Color(1, 0, 0, 1));
    // The block crosses the view at 4 units a second: where the replay has it at `time`.
    std::vector<float> seeks;
    auto seek = [&](float time) {
        seeks.push_back(time);
        block->gameObject().transform().setPosition(wd::Vec3(-6 + 4 * (time - 10), 0, 0));
    };
    auto draw = [&] { return ScreenshotAndBlur::GetScreenshot(*scene.camera, 320, 180); };

    ReplayExport exporting(ReplayExport::PathFor("Big Crash!"), ReplayExport::Span{10, 12}, seek, draw);
    EXPECT_EQ(exporting.path(), dir.path() + "/exports/Big Crash.gif");
    ASSERT_EQ(exporting.frameCount(), 50);
    std::vector<float> progress;
    while (exporting.step(8)) progress.push_back(exporting.progress());
    ASSERT_TRUE(exporting.succeeded()) << exporting.error();
    EXPECT_EQ(progress.size(), 6u); // 8 frames a step: six steps with more to come, the seventh ends it
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(exporting.progress(), 1.0f);
    EXPECT_FLOAT_EQ(seeks.front(), 10.0f);
    EXPECT_FLOAT_EQ(seeks.back(), 10.0f + 49.0f / 25.0f);

    wdtest::GifReadBack back = wdtest::readGif(exporting.path());
    ASSERT_EQ(back.frames, 50);
    EXPECT_EQ(back.width, 320);
    EXPECT_EQ(back.height, 180);
    EXPECT_EQ(back.delays, std::vector<int>(50, 4));
    // 18 pixels a unit: the block moves 72 pixels a second, 2.88 a frame.
    int first = blockColumn(back.pictures.front()), last = blockColumn(back.pictures.back());
    ASSERT_GE(first, 0);
    EXPECT_NEAR(last - first, 49 * 2.88, 3);
}

TEST(ReplayExportRun, InALiveSceneAFrameRunsBetweenEachMomentAndItsDrawing) {
    wdtest::TempDir dir;
    std::string order;
    ReplayExport exporting(
        dir.file("live.gif"), ReplayExport::Span{0, 0.12f},
        [&](float time) { order += "seek " + std::to_string(int(std::lround(time * 25))) + ", "; },
        [&] {
            order += "draw, ";
            return wd::Picture(4, 4, wd::Color::white());
        });
    exporting.setFrameBetweenSeekAndDraw(true);
    std::vector<std::string> steps;
    while (exporting.step(5)) {
        steps.push_back(order);
        order.clear();
    }
    steps.push_back(order);
    EXPECT_EQ(steps, (std::vector<std::string>{"seek 0, ", "draw, seek 1, ", "draw, seek 2, ", "draw, "}));
    EXPECT_TRUE(exporting.succeeded()) << exporting.error();
}

TEST(ReplayExportRun, AFolderThatCannotBeMadeOrACancelLeavesNoPicture) {
    wdtest::TempDir dir;
    HeadlessScene scene(64, 36, 5);
    auto draw = [&] { return ScreenshotAndBlur::GetScreenshot(*scene.camera, 64, 36); };
    ASSERT_TRUE(wd::AtomicFile::write(dir.file("taken"), "a file where the folder should be"));

    ReplayExport blocked(
        dir.file("taken/exports/a.gif"), ReplayExport::Span{0, 1}, [](float) {}, draw);
    EXPECT_FALSE(blocked.step(5));
    EXPECT_TRUE(blocked.done());
    EXPECT_NE(blocked.error().find("Cannot write the picture"), std::string::npos) << blocked.error();

    ReplayExport cancelled(
        dir.file("b.gif"), ReplayExport::Span{0, 1}, [](float) {}, draw);
    EXPECT_TRUE(cancelled.step(5));
    cancelled.cancel();
    EXPECT_FALSE(cancelled.step(5));
    EXPECT_EQ(cancelled.error(), "The export was cancelled");
    EXPECT_FALSE(std::filesystem::exists(dir.file("b.gif")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

} // namespace
