/*
 * Checks the level editor's handle drags, rotation steps, edge snapping, undo history, level
 * bounds and playability, with no game running. The geometry calls take plain values and return
 * new ones. EditorLevel keeps its objects in slots, and its create, remove and setParam apply an
 * edit at once and return the change, which CommandHandle records and plays backwards or forwards
 * on the level passed to it.
 */
#include "editor/CommandHandle.h"
#include "editor/EditorLevel.h"
#include "editor/EditorObjectGeometry.h"
#include "editor/PropIgnoreMatrix.h"

#include <gtest/gtest.h>

namespace {

// The 4 by 2 size sets the arithmetic of the resize tests: one unit of drag is a quarter of the
// scale in x but half in y. Scales may run from 0.5 to 2 on both axes.
EditorObjectTemplate kind(int32_t id, PropType type, ScaleType scaleType = ScaleType::normal) {
    EditorObjectTemplate t;
    t.id = id;
    t.propType = type;
    t.scaleType = scaleType;
    t.size = {4, 2};
    t.minScale = {0.5f, 0.5f, 1};
    t.maxScale = {2, 2, 1};
    return t;
}

EditorObjectTemplate doll() {
    EditorObjectTemplate t = kind(-1, PropType::DOLL);
    t.size = {2, 4};
    return t;
}

// Ids 0, 1 and 2 are ground, saw and TNT, as used with newObject below. Loading an empty map
// leaves the doll as the only object.
EditorLevel makeLevel() {
    EditorLevel level({kind(0, PropType::GROUND), kind(1, PropType::SAW, ScaleType::keepAspect), kind(2, PropType::TNT)}, doll());
    level.load(EditorMap("Test"));
    return level;
}

} // namespace

TEST(EditorHandles, ResizeKeepsTheOppositeEdgeAndBothAxesInsideTheLimits) {
    const EditorObjectTemplate plain = kind(0, PropType::GROUND);
    EditorObjectTemplate aspect = kind(1, PropType::SAW, ScaleType::keepAspect);
    // With x allowed up to 3 but y only up to 2, an aspect-keeping drag can fit one axis and fail
    // the other.
    aspect.maxScale = {3, 2, 1};
    EditorObjectParameter start;
    start.scale = {1, 1, 1};
    struct Case {
        const EditorObjectTemplate* t;
        Button_Type handle;
        glm::vec2 drag;
        CustomVector3 scale;
        CustomVector2 pos;
    };
    // The centre moves by half the drag, which holds the opposite edge still. Pulling the left
    // handle 1 to the right gives (4 - 1) / 4 = 0.75 and centre 0.5, so the right edge stays at 2.
    // A drag past a limit changes nothing at all; it is not clamped to the limit.
    const Case cases[] = {
        {&plain, Button_Type::resizeRight, {1, 0}, {1.25f, 1, 1}, {0.5f, 0}}, // 4 wide: a quarter more, left edge still
        {&plain, Button_Type::resizeLeft, {1, 0}, {0.75f, 1, 1}, {0.5f, 0}},
        {&plain, Button_Type::resizeUp, {0, 1}, {1, 1.5f, 1}, {0, 0.5f}},
        {&plain, Button_Type::resizeRight, {5, 0}, {1, 1, 1}, {0, 0}}, // past the largest x: refused
        {&aspect, Button_Type::resizeUp, {0, 1}, {1.5f, 1.5f, 1}, {0, 0.5f}},
        {&aspect, Button_Type::resizeRight, {6, 0}, {1, 1, 1}, {0, 0}}, // x 2.5 fits, y 2.5 would not: refused
        {&aspect, Button_Type::resizeUp, {0, 2.5f}, {1, 1, 1}, {0, 0}}, // y 2.25 too large: x is not left past it
    };
    for (const Case& c : cases) {
        const EditorObjectParameter out = editorgeom::dragHandle(*c.t, start, start, c.handle, {0, 0}, c.drag);
        EXPECT_FLOAT_EQ(out.scale.X, c.scale.X) << int(c.handle) << " " << c.drag.x << "," << c.drag.y;
        EXPECT_FLOAT_EQ(out.scale.Y, c.scale.Y) << int(c.handle);
        EXPECT_FLOAT_EQ(out.pos.X, c.pos.X) << int(c.handle);
        EXPECT_FLOAT_EQ(out.pos.Y, c.pos.Y) << int(c.handle);
    }
}

TEST(EditorHandles, RoundRotationLandsOnStepsOf15Degrees) {
    // Halfway values go to the even step: 7.5 is half a step and becomes 0, 22.5 is one and a half
    // and becomes 30. Results stay within one turn, so -10 rounds to -15 and reads 345, and 359
    // rounds to 360 and reads 0.
    for (auto [in, out] :
         {std::pair{22.0f, 15.0f}, {23.0f, 30.0f}, {7.5f, 0.0f}, {22.5f, 30.0f}, {-10.0f, 345.0f}, {359.0f, 0.0f}})
        EXPECT_FLOAT_EQ(editorgeom::roundToStep(in), out) << in;
    const EditorObjectTemplate t = kind(0, PropType::GROUND);
    EditorObjectParameter start;
    start.scale = {1, 1, 1};
    // A quarter turn of the pointer about the object turns it a quarter.
    const auto turned = editorgeom::dragHandle(t, start, start, Button_Type::rotateSmoth, {3, 0}, {0, 3});
    EXPECT_NEAR(turned.angle, 90, 1e-3);
}

TEST(EditorHistory, UndoRedoOfCreateDeleteAndEditsAndANewStepDropsRedo) {
    EditorLevel level = makeLevel();
    CommandHandle history;
    EXPECT_FALSE(history.ClickUndo(level)) << "an empty history does nothing";
    const EditorChange created = level.create(level.newObject(1, {10, 0}));
    history.AddCommand({{created}, "Add"});
    // The removal happens while the argument is built, so the history receives an edit that is
    // already done and must not apply it again.
    history.AddCommand({{level.remove(created.slot)}, "Delete"});
    ASSERT_TRUE(history.ClickUndo(level));
    EXPECT_TRUE(level.at(created.slot).active) << "the delete undone brings it back";
    ASSERT_TRUE(history.ClickUndo(level));
    EXPECT_FALSE(level.at(created.slot).active) << "the create undone takes it away";
    ASSERT_TRUE(history.ClickRedo(level));
    ASSERT_TRUE(history.ClickRedo(level));
    EXPECT_FALSE(level.at(created.slot).active);
    // Undoes the delete, which brings the object back for the move and also leaves a redo step for
    // that move to discard.
    history.ClickUndo(level);
    EditorObjectParameter moved = level.at(created.slot).param;
    moved.pos = {20, 5};
    history.AddCommand({{level.setParam(created.slot, moved)}, "Move"});
    EXPECT_FALSE(history.canRedo()) << "a new step empties the redo stack";
    history.ClickUndo(level);
    EXPECT_FLOAT_EQ(level.at(created.slot).param.pos.X, 10);
}

TEST(EditorLevelCheck, DeletedObjectsLeaveTheBoundsAloneAndOverlapsMakeItUnplayable) {
    EditorLevel level = makeLevel();
    // Read the result the other way round from its name: true means that the level can be played.
    EXPECT_FALSE(level.isMapInvalid()) << "the doll alone is not playable";
    const EditorChange far = level.create(level.newObject(0, {300, 0}));
    // The object's right edge is at 300 + 2 = 302, and the bound lies 10 beyond it. Note that
    // first.Y follows the object's x position.
    EXPECT_FLOAT_EQ(level.bounds().first.Y, 312);
    level.remove(far.slot);
    EXPECT_FLOAT_EQ(level.bounds().first.Y, 100) << "a deleted object does not widen the level";
    EXPECT_FLOAT_EQ(level.bounds().second.X, -100);
    const EditorChange tnt = level.create(level.newObject(2, {30, 0}));
    EXPECT_TRUE(level.isMapInvalid());
    level.create(level.newObject(1, {32, 0})); // a saw over the TNT
    // The 4-wide saw covers x 30 to 34 and the TNT 28 to 32, so they overlap by two units.
    EXPECT_TRUE(level.colliding()[tnt.slot]);
    EXPECT_FALSE(level.isMapInvalid());
    EditorMap saved("Test");
    level.writeTo(saved);
    // The two are the TNT and the saw, so the doll is not counted in param either.
    EXPECT_EQ(saved.param.size(), 2u) << "deleted objects are not saved";
    EXPECT_FALSE(saved.isInvalid);
}

TEST(EditorLevelCheck, OverlapTableIsSymmetricAndGroundJoinsGround) {
    for (int a = 0; a < PROP_TABLE_SIZE; ++a)
        for (int b = 0; b < PROP_TABLE_SIZE; ++b)
            EXPECT_EQ(PropIgnoreMatrix::IgIgnoreTwoProp(PropType(a), PropType(b)),
                      PropIgnoreMatrix::IgIgnoreTwoProp(PropType(b), PropType(a)));
    // True means that the pair may overlap. Saw and TNT may not, which is why they made the level
    // unplayable in the test above.
    EXPECT_TRUE(PropIgnoreMatrix::IgIgnoreTwoProp(PropType::GROUND, PropType::GROUND));
    EXPECT_FALSE(PropIgnoreMatrix::IgIgnoreTwoProp(PropType::SAW, PropType::TNT));
}

TEST(EditorHandles, AMovedBoxSnapsOntoANeighboursEdgeWithinReach) {
    const editorgeom::ObjectBox ground{{0, 0}, {5, 1}, 0}; // x -5..5, y -1..1
    struct Case {
        glm::vec2 center;
        glm::vec2 shift;
    };
    // The moved box has half size 1 and the reach is 0.5. At x 6.3 its left edge is 5.3, 0.3 from
    // the ground's edge at 5. At (-4.2, 2.1) both axes snap: left edge -5.2 to -5 and bottom 1.1
    // to 1. At y 4 the bottom is 3, two units above the top, so nothing moves.
    const Case cases[] = {
        {{6.3f, 0}, {-0.3f, 0}},        // a 2-wide box just right of the ground: side to side
        {{0, 2.2f}, {0, -0.2f}},        // just above it: resting on its top
        {{-4.2f, 2.1f}, {0.2f, -0.1f}}, // above its left end: on top, left edges lined up
        {{0, 4}, {0, 0}},               // out of reach: left where it is
        {{9, 9}, {0, 0}},               // not facing the ground on either axis
    };
    for (const Case& c : cases) {
        const glm::vec2 s = editorgeom::snapToEdges({c.center, {1, 1}, 0}, {ground}, 0.5f);
        EXPECT_NEAR(s.x, c.shift.x, 1e-5) << c.center.x << "," << c.center.y;
        EXPECT_NEAR(s.y, c.shift.y, 1e-5) << c.center.x << "," << c.center.y;
    }
}
