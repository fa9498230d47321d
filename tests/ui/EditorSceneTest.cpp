/*
 * Works the level editor through its scene with mouse drags, key presses and button clicks, then
 * reads the level, the undo history and the saved files. Positions are given in world units and
 * turned into screen points by the editor's own camera, so picking, grid and handles take part as
 * they would for a player. A new level already holds one object at index 0, so the first object
 * placed is index 1. Most edits are checked twice, by the object's new values and by the number of
 * undo steps they cost. Several tests leave the scene and check what outlives it.
 */
#include "MenuFixture.h"

#include "camera/CameraScrollAndZoom.h"
#include "core/GameController.h"
#include "core/GameFlowData.h"
#include "core/Level.h"
#include "dialogs/MessageBoxManager.h"
#include "editor/EditorModeData.h"
#include "editor/LevelEditorManager.h"
#include "platform/base/DataFolder.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Widget.h"
#include "ui/EditorModeController.h"
#include "ui/EditorSharePanel.h"

#include <cmath>
#include <filesystem>

using wdtest::MenuFixture;

namespace {

// The editor on a new level in a data folder of its own, driven by the mouse and keys.
class EditorScene : public MenuFixture {
protected:
    // The order matters: the data folder is set before anything opens, so levels are saved in the
    // test's own folder, and the new map is made before the editor scene that opens on it.
    EditorScene() {
        data = dir.file("data");
        std::filesystem::create_directories(data);
        wd::DataFolder::set(data);
        open(scenes::kMenu);
        EditorModeData::Instance()->CreateNewMap("Test Level");
        engine->scenes().loadScene(scenes::kEditor);
        frames->step(2);
    }
    // The folder is set through a static call and would otherwise carry over into the next test of
    // the process.
    ~EditorScene() override { wd::DataFolder::set(""); }

    // Asked for on each call, because a test play loads the editor scene a second time and a
    // pointer kept from before would name the old controller.
    EditorModeController* editor() const { return EditorModeController::instance(); }
    wd::Vec2 screenOf(wd::Vec2 world) const {
        const wd::Vec3 s = editor()->scroll()->camera()->worldToScreenPoint({world, 0});
        return {s.x, s.y};
    }
    // A press at `from`, a drag to `to` in steps, a release (world points).
    void drag(wd::Vec2 from, wd::Vec2 to) {
        input->moveMouse(screenOf(from));
        frames->step(1);
        input->pressMouse();
        frames->step(1);
        // Both ends are converted once, before the pointer starts to move. When the drag pans the
        // camera, a conversion inside the loop would give a different screen point for the same
        // world point.
        const wd::Vec2 a = screenOf(from), b = screenOf(to);
        for (int i = 1; i <= 8; ++i) {
            // Step i covers i/8 of the way, one frame each: a drag of 80 pixels moves 10 per
            // frame, and the eighth step lands exactly on the end point.
            input->moveMouse(a + (b - a) * (float(i) / 8));
            frames->step(1);
        }
        input->releaseMouse();
        frames->step(1);
    }
    // The key is down for frameCount frames, and one more frame passes after the release, so that
    // a following hold of the same key counts as a new press.
    void hold(wd::Key key, int frameCount) {
        input->pressKey(key);
        frames->step(frameCount);
        input->releaseKey(key);
        frames->step(1);
    }
    wd::Vec2 cameraAt() const {
        const wd::Vec3 p = editor()->scroll()->transform().position();
        return {p.x, p.y};
    }

    std::string data;
};

} // namespace

TEST_F(EditorScene, PlacedObjectsDragAndResizeAsOneStepEachAndHeldKeysStepOnce) {
    ASSERT_NE(editor(), nullptr);
    ASSERT_TRUE(driver->click("Item2")); // a saw, at the middle of the view
    ASSERT_EQ(editor()->level().size(), 2u);
    const size_t saw = 1;
    EXPECT_EQ(editor()->currentSelectProp(), saw);
    const wd::Vec2 start = editor()->level().at(saw).param.pos.toVector();
    drag(start, start + wd::Vec2(6, 3));
    EXPECT_EQ(editor()->level().at(saw).param.pos.toVector(), start + wd::Vec2(6, 3)) << "on the grid";
    // The handle is asked for after the drag, when the object has its new place. The result is
    // dereferenced unchecked, so the object must be selected and offer this handle.
    const wd::Vec2 right = *editor()->handleAt(Button_Type::resizeRight);
    drag(right, right + wd::Vec2(1.5f, 0)); // 3 wide: half as wide again, both axes (a round blade)
    // 1.5 units added to a width of 3 make 4.5, and 4.5 / 3 = 1.5. The height follows although
    // only the right side was pulled.
    EXPECT_FLOAT_EQ(editor()->level().at(saw).param.scale.X, 1.5f);
    EXPECT_FLOAT_EQ(editor()->level().at(saw).param.scale.Y, 1.5f);
    EXPECT_EQ(editor()->history().undoStack().size(), 3u) << "add, drag, resize";
    // Read again after the resize, since pulling one side may also shift the middle.
    const wd::Vec2 centre = editor()->level().at(saw).param.pos.toVector();
    ASSERT_TRUE(driver->click("Item0")); // ground: it turns
    const size_t ground = 2;
    const wd::Vec2 round = *editor()->handleAt(Button_Type::rotateRound);
    const wd::Vec2 g = editor()->level().at(ground).param.pos.toVector();
    // A turn of the pointer by about 20 degrees about the object: a step of 15.
    const wd::Vec2 d = round - g;
    const float a = 20 * 3.14159265f / 180;
    // Turns the vector from the object to its handle by 20 degrees and drags the handle there. In
    // steps of 15, the nearest to 20 is 15 (5 away, against 10 for 30).
    drag(round, g + wd::Vec2(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)));
    EXPECT_FLOAT_EQ(editor()->level().at(ground).param.angle, 15);
    // The history held 3 steps; the ground, its turn and this delete make 6. Three undos bring it
    // back to 3, so the next one has to reach the saw's resize.
    hold(wd::Key::Delete, 1);
    hold(wd::Key::Backspace, 1); // the delete undone
    hold(wd::Key::Backspace, 1); // the turn
    hold(wd::Key::Backspace, 1); // the ground
    editor()->SelectProp(saw);
    EXPECT_EQ(editor()->level().at(saw).param.pos.toVector(), centre);

    hold(wd::Key::Backspace, 12); // held for many frames: one step
    EXPECT_EQ(editor()->history().undoStack().size(), 2u);
    EXPECT_FLOAT_EQ(editor()->level().at(saw).param.scale.X, 1);
    // Space is the redo key: the undone resize returns and the stack goes from 2 back to 3.
    hold(wd::Key::Space, 12);
    EXPECT_EQ(editor()->history().undoStack().size(), 3u);
    // Ctrl stays down across the separate Z and Y presses. Two undos take the stack from 3 to 1,
    // with only the add left, and Y brings back the drag but not the resize.
    input->pressKey(wd::Key::LeftCtrl);
    hold(wd::Key::Z, 1);
    hold(wd::Key::Z, 1);
    EXPECT_EQ(editor()->level().at(saw).param.pos.toVector(), start) << "Ctrl+Z twice: the resize, then the drag";
    hold(wd::Key::Y, 1);
    input->releaseKey(wd::Key::LeftCtrl);
    frames->step(1);
    EXPECT_EQ(editor()->level().at(saw).param.pos.toVector(), start + wd::Vec2(6, 3));
    // Both buttons are live at this point: the add and the drag can be undone, and the resize
    // still waits to be redone.
    EXPECT_TRUE(wd::GameObject::find("UndoButton")->getComponent<wd::Button>()->interactable());
    EXPECT_TRUE(wd::GameObject::find("RedoButton")->getComponent<wd::Button>()->interactable());

    hold(wd::Key::Delete, 1);
    // A delete switches the object off and keeps its entry, so the indices of the others stay
    // valid and an undo can switch it on again.
    EXPECT_FALSE(editor()->level().at(saw).active);
    EXPECT_EQ(editor()->currentSelectProp(), std::nullopt);
}

TEST_F(EditorScene, KeysTypedIntoTheRenamePromptEditNothing) {
    ASSERT_TRUE(driver->click("Item12"));
    const size_t steps = editor()->history().undoStack().size();
    ASSERT_TRUE(driver->click("RenameButton"));
    ASSERT_TRUE(MessageBoxManager::IsShowing());
    // In the editor these keys undo, redo, delete and switch the grid. Each would leave a mark in
    // one of the checks below: the undo count, the redo stack, the object's active flag or the
    // grid.
    for (wd::Key k : {wd::Key::Backspace, wd::Key::Space, wd::Key::Delete, wd::Key::G}) hold(k, 3);
    EXPECT_EQ(editor()->history().undoStack().size(), steps);
    EXPECT_EQ(editor()->history().redoStack().size(), 0u);
    EXPECT_TRUE(editor()->level().at(1).active);
    EXPECT_TRUE(editor()->gridOn());
}

TEST_F(EditorScene, APressOnEmptySpaceAfterAHandleUsePansTheCameraAtTheEditorsDepth) {
    ASSERT_TRUE(driver->click("Item0"));
    const wd::Vec2 up = *editor()->handleAt(Button_Type::resizeUp);
    drag(up, up + wd::Vec2(0, 1));
    // The shape and the view are noted after the handle was used, so whatever changes next comes
    // from the second drag alone.
    const EditorObjectParameter edited = editor()->level().at(1).param;
    const wd::Vec2 camera = cameraAt();
    // Eight units left of and six below the view's middle, clear of the ground piece that was
    // placed there.
    const wd::Vec2 empty = camera + wd::Vec2(-8, -6);
    drag(empty, empty + wd::Vec2(5, 0));
    EXPECT_EQ(editor()->level().at(1).param, edited) << "the object keeps its shape";
    // The world follows the pointer, so a drag to the right moves the camera to the left and its x
    // gets smaller.
    EXPECT_LT(cameraAt().x, camera.x - 1) << "the camera follows the drag";
    frames->step(30); // the glide
    EXPECT_FLOAT_EQ(editor()->scroll()->transform().position().z, editor()->scroll()->_scrollZ);
}

TEST_F(EditorScene, ATestPlayComesBackToTheSameHistorySelectionAndView) {
    ASSERT_TRUE(driver->click("Item0"));
    drag(editor()->level().at(1).param.pos.toVector(), editor()->level().at(1).param.pos.toVector() + wd::Vec2(0, -4));
    ASSERT_TRUE(editor()->isMapInvalid());
    // View and step count are copied out before the play, because the controller they come from
    // goes with its scene.
    const wd::Vec2 camera = cameraAt();
    const size_t steps = editor()->history().undoStack().size();
    editor()->ClickPlay();
    frames->step(3);
    ASSERT_EQ(active(), scenes::kGameplay);
    EXPECT_EQ(GameFlowData::gInstance()->currentPlayMode, PlayMode::Editor);
    ASSERT_NE(GameController::instance(), nullptr);
    EXPECT_NE(GameController::instance()->currentLevel.get(), nullptr) << "the edited level is played";
    EXPECT_TRUE(LevelEditorManager::CheckLevelExist("Test Level")) << "Play saved it first";

    engine->scenes().loadScene(scenes::kEditor);
    // The editor scene is loaded anew here, so history, selection and view must have been kept
    // somewhere that outlives the scene.
    frames->step(2);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->history().undoStack().size(), steps);
    EXPECT_EQ(editor()->currentSelectProp(), 1u);
    EXPECT_EQ(cameraAt(), camera);
    hold(wd::Key::Backspace, 1);
    EXPECT_EQ(editor()->history().undoStack().size(), steps - 1) << "the steps before the play still undo";
}

TEST_F(EditorScene, ALevelRenamedInTheEditorKeepsItsFinishedRunOnceSavedUnderTheNewName) {
    ASSERT_TRUE(driver->click("Item2"));
    // Saved and marked as finished under the old name first, so that the rename has both a level
    // file and a finished record to carry over.
    ASSERT_TRUE(editor()->SaveMap());
    EditorModeData* data = EditorModeData::Instance();
    const std::shared_ptr<EditorMap> map = data->currentEditorMap;
    data->MarkFinishedRun(*map);
    ASSERT_TRUE(editor()->RenameLevel("Renamed Level"));
    ASSERT_TRUE(editor()->SaveMap());
    EXPECT_EQ(map->mapName, "Renamed Level");
    EXPECT_FALSE(LevelEditorManager::CheckLevelExist("Test Level"));
    EXPECT_TRUE(data->HasFinishedRun(*map)) << "the same level under a new name";
    // The old record must be gone too; left behind, it could count for a later level called "Test
    // Level".
    EXPECT_FALSE(std::filesystem::exists(LevelEditorManager::GetLocalLevelPath("Test Level", "finished")));
}

// A small object pressed at its middle moves: its resize handles are near, but not under the pointer.
TEST_F(EditorScene, ASmallObjectPressedAtItsMiddleMoves) {
    ASSERT_TRUE(driver->click("Item11")); // TNT, 2 units across
    const EditorObjectParameter before = editor()->level().at(1).param;
    drag(before.pos.toVector(), before.pos.toVector() + wd::Vec2(11, 0));
    // An unchanged scale is what tells a move from a resize here: a press that caught a handle
    // would have stretched the object.
    EXPECT_EQ(editor()->level().at(1).param.scale, before.scale);
    EXPECT_EQ(editor()->level().at(1).param.pos.toVector(), before.pos.toVector() + wd::Vec2(11, 0));
}

// Half a minute in the editor saves the level on its own and counts toward the time-in-editor event.
TEST_F(EditorScene, HalfAMinuteAutosavesAndCountsTheTimeInTheEditor) {
    ASSERT_TRUE(driver->click("Item0"));
    GameFlowData* hub = GameFlowData::gInstance();
    // The frames stepped while the fixture opened the editor may have counted already, so the
    // count starts from zero here.
    hub->TimeInEditorMode = 0;
    // The time is counted in whole seconds, so 12.5 reads as 12. The extra half second keeps the
    // checks away from the moment of a tick: 12.5 + 18 = 30.5 is past the thirtieth second but
    // short of the next.
    frames->advanceSeconds(12.5);
    EXPECT_FLOAT_EQ(hub->TimeInEditorMode, 12);
    EXPECT_FALSE(LevelEditorManager::CheckLevelExist("Test Level"));
    frames->advanceSeconds(18);
    EXPECT_FLOAT_EQ(hub->TimeInEditorMode, 0) << "the thirtieth second sends the event and starts again";
    EXPECT_TRUE(LevelEditorManager::CheckLevelExist("Test Level")) << "saved after 30 s without being asked";
}

// Left any other way than by its buttons (the window closed), the editor keeps what changed.
TEST_F(EditorScene, ALevelLeftWithoutItsButtonsKeepsItsChanges) {
    ASSERT_TRUE(driver->click("Item12"));
    // Loading the menu scene directly goes round the editor's own buttons and their saving.
    engine->scenes().loadScene(scenes::kMenu);
    frames->step(2);
    ASSERT_TRUE(LevelEditorManager::CheckLevelExist("Test Level"));
    const EditorMap saved = LevelEditorManager::LoadLevel(LevelEditorManager::GetLocalLevelPath("Test Level", "lvl"));
    // The editor counts two objects, but the file holds only the placed one; the object at index 0
    // is not saved with it.
    ASSERT_EQ(saved.param.size(), 1u);
    EXPECT_EQ(saved.param[0]->objectName, "BRICK_WALL");
}

// Shift+click gathers a group: a drag moves it all, a copy and a delete take it all, and each is
// one undo step.
TEST_F(EditorScene, AGroupGatheredWithShiftMovesCopiesAndGoesAsOneStepEach) {
    ASSERT_TRUE(driver->click("Item2")); // a saw
    const size_t saw = 1;
    const wd::Vec2 sawAt = editor()->level().at(saw).param.pos.toVector();
    // Moved aside because the next object appears at the middle as well, where a click could not
    // tell the two apart.
    drag(sawAt, sawAt + wd::Vec2(-8, 0));
    ASSERT_TRUE(driver->click("Item9")); // TNT, at the middle of the view
    const size_t tnt = 2;
    const wd::Vec2 tntAt = editor()->level().at(tnt).param.pos.toVector();
    const wd::Vec2 sawNow = editor()->level().at(saw).param.pos.toVector();
    // Shift goes down before the press and stays down until after the release, so the whole click
    // is seen with it held.
    input->pressKey(wd::Key::LeftShift);
    input->moveMouse(screenOf(sawNow));
    frames->step(1);
    input->pressMouse();
    frames->step(1);
    input->releaseMouse();
    frames->step(1);
    input->releaseKey(wd::Key::LeftShift);
    frames->step(1);
    // The last object placed stays the main selection, and the group lists only the others that
    // were added to it.
    EXPECT_EQ(editor()->currentSelectProp(), tnt);
    EXPECT_EQ(editor()->selectedGroup(), std::vector<size_t>{saw});
    const size_t before = editor()->history().undoStack().size();

    // Only the TNT is pulled; the saw has to take the same offset of 4 units up without being
    // touched.
    drag(tntAt, tntAt + wd::Vec2(0, 4));
    EXPECT_EQ(editor()->level().at(tnt).param.pos.toVector(), tntAt + wd::Vec2(0, 4));
    EXPECT_EQ(editor()->level().at(saw).param.pos.toVector(), sawNow + wd::Vec2(0, 4)) << "the group moves along";
    EXPECT_EQ(editor()->history().undoStack().size(), before + 1);

    input->pressKey(wd::Key::LeftCtrl);
    hold(wd::Key::D, 1);
    input->releaseKey(wd::Key::LeftCtrl);
    frames->step(1);
    // The object at index 0, the saw, the TNT and two copies make 5, so the copies are indices 3
    // and 4.
    EXPECT_EQ(editor()->level().size(), 5u) << "both copied";
    EXPECT_EQ(editor()->history().undoStack().size(), before + 2) << "one paste, one step";
    // The copies are now the selection, so the delete takes them and leaves the originals.
    hold(wd::Key::Delete, 1);
    EXPECT_FALSE(editor()->level().at(3).active);
    EXPECT_FALSE(editor()->level().at(4).active);
    EXPECT_EQ(editor()->history().undoStack().size(), before + 3);
    // From before + 3, this undo restores the copies, the next takes back the paste and the third
    // the group's drag, which ends at the count noted before the drag.
    hold(wd::Key::Backspace, 1);
    EXPECT_TRUE(editor()->level().at(3).active && editor()->level().at(4).active) << "one undo brings both back";
    hold(wd::Key::Backspace, 1);
    hold(wd::Key::Backspace, 1);
    EXPECT_EQ(editor()->level().at(saw).param.pos.toVector(), sawNow) << "the group's drag undone in one step";
    EXPECT_EQ(editor()->level().at(tnt).param.pos.toVector(), tntAt);
}

// Share saves the level, shows it in the panel fitted to its frame, keeps the picture in the
// data folder on request, and Esc closes it without leaving the editor.
TEST_F(EditorScene, ShareSavesShowsTheLevelAndKeepsItsPicture) {
    ASSERT_TRUE(driver->click("Item2"));
    ASSERT_TRUE(driver->click("ShareButton"));
    ASSERT_NE(EditorSharePanel::current(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(data + "/CustomLevels/Test Level.lvl")) << "saved before sharing";
    ASSERT_TRUE(driver->click("SavePictureButton"));
    // A size above 100 bytes rules out an empty or barely started file; the picture's content is
    // not checked.
    EXPECT_TRUE(std::filesystem::file_size(data + "/Screenshot.png") > 100);
    // With the panel open, Delete would reach the selected object if keys still went to the
    // editor.
    hold(wd::Key::Delete, 1);
    EXPECT_EQ(editor()->level().size(), 2u);
    EXPECT_TRUE(editor()->level().at(1).active) << "keys go to the panel, not the level behind";
    hold(wd::Key::Escape, 1);
    EXPECT_EQ(EditorSharePanel::current(), nullptr);
    EXPECT_EQ(active(), scenes::kEditor);

    // The picture is scaled by the smaller of 840 / w and 470 / h, which keeps its proportions
    // inside the frame. For 2000 x 800 that is 0.42 (against 0.5875), giving 840 x 336; for 1024 x
    // 768 the height decides, 470 / 768, giving 626.67 x 470. A width of 0 must give an empty size
    // rather than a division by zero.
    const struct {
        int w, h;
        wd::Vec2 size;
    } cases[] = {{1680, 940, {840, 470}},
                 {1920, 1080, {835.56f, 470}},
                 {2000, 800, {840, 336}},
                 {1024, 768, {626.67f, 470}},
                 {0, 10, {0, 0}}};
    for (const auto& c : cases) {
        const wd::Vec2 got = EditorSharePanel::fitted(c.w, c.h);
        // The expected sizes are rounded to two decimals, hence the tolerance of 0.01.
        EXPECT_NEAR(got.x, c.size.x, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(got.y, c.size.y, 0.01f) << c.w << "x" << c.h;
    }
}
