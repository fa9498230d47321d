// The bounds a save stores and the preview's framing: a margin round the objects still in the
// level, at least 100 units from the doll, deleted objects left out.
#include <gtest/gtest.h>

#include "editor/LevelBounds.h"

namespace {

ObjectExtent box(float left, float right, float bottom, float top, bool active = true) {
    return {left, right, bottom, top, active};
}

} // namespace

TEST(LevelBounds, AMarginRoundTheObjectsStillInTheLevel) {
    const ObjectExtent doll = box(-1, 1, -2, 2);
    const struct {
        const char* what;
        CustomVector2 dollAt;
        std::vector<ObjectExtent> objects;
        CustomVector2 boundX, boundY;
    } cases[] = {
        {"all within 90 units: the minimum reach", {0, 0}, {doll, box(-90, 90, -90, 90)}, {-100, 100}, {-100, 100}},
        {"one far right and high", {0, 0}, {doll, box(150, 170, 0, 120)}, {-100, 180}, {-100, 130}},
        {"relative to the doll", {30, 10}, {box(29, 31, 8, 12), box(150, 170, -200, 0)}, {-100, 150}, {-220, 100}},
        {"a deleted object far away widens nothing", {0, 0}, {doll, box(400, 420, -500, -480, false)}, {-100, 100}, {-100, 100}},
        {"deleted beside kept ones",
         {0, 0},
         {doll, box(150, 170, 0, 10), box(-900, -880, 0, 10, false)},
         {-100, 180},
         {-100, 100}},
        {"nothing at all", {0, 0}, {}, {-100, 100}, {-100, 100}},
    };
    for (const auto& c : cases) {
        LevelBounds b = LevelBounds::Measure(c.dollAt, c.objects);
        EXPECT_EQ(b.boundX, c.boundX) << c.what;
        EXPECT_EQ(b.boundY, c.boundY) << c.what;
    }
}

TEST(LevelBounds, ThePreviewFramesTheWholeOfTheBoundsAndNoMore) {
    const struct {
        CustomVector2 boundX, boundY;
        PreviewFrame expected;
    } cases[] = {
        {{-100, 100}, {-100, 100}, {{0, 0}, 100}},       // square into 430 x 322: the height decides
        {{-100, 300}, {-100, 100}, {{100, 0}, 149.77f}}, // wide: the width decides
        {{-50, 50}, {-20, 180}, {{0, 80}, 100}},
    };
    for (const auto& c : cases) {
        PreviewFrame f = PreviewFrame::Of(c.boundX, c.boundY, 430, 322);
        EXPECT_EQ(f.centre, c.expected.centre);
        EXPECT_NEAR(f.orthographicSize, c.expected.orthographicSize, 0.01f);
    }
    // The framing of a level after a delete is the framing without the deleted object.
    auto frameOf = [](const std::vector<ObjectExtent>& objects) {
        LevelBounds b = LevelBounds::Measure({0, 0}, objects);
        return PreviewFrame::Of(b.boundX, b.boundY, 430, 322);
    };
    EXPECT_EQ(frameOf({box(0, 1, 0, 1), box(500, 600, 0, 1, false)}), frameOf({box(0, 1, 0, 1)}));
}
