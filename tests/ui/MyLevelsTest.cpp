// "My levels" driven as a player would: the cards and what they show, the new-level and rename
// prompts with their messages, the delete confirmation, and playing or editing from the keys.
#include "MenuFixture.h"
#include "SawLevel.h"

#include "core/GameFlowData.h"
#include "dialogs/MessageBox.h"
#include "dialogs/MessageBoxManager.h"
#include "editor/EditorModeData.h"
#include "editor/LevelEditorManager.h"
#include "platform/base/DataFolder.h"
#include "platform/render/Picture.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UISprite.h"
#include "ui/MiniMapDisplay.h"
#include "ui/ScreenStack.h"
#include "ui/UILevelEditorItem.h"
#include "ui/UISelectLevelEditor.h"
#include "support/VirtualPad.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Gives every test an empty data folder of its own, so the level files on disk are exactly those
// the test saved. The helpers look cards up anew at each call, because filling the list can
// replace them.
class MyLevelsTest : public wdtest::MenuFixture {
protected:
    MyLevelsTest() {
        // Done in the constructor because the folder has to be set before a test saves a level or
        // loads a scene.
        data = dir.file("data");
        fs::create_directories(data);
        wd::DataFolder::set(data);
        wd::Prefs::setInt("IsFirstTime_1.0", 0); // the demos only where a test saves them
    }
    ~MyLevelsTest() override {
        // The action is static and one test stores a lambda that refers to its own local list, so
        // it must not outlive that test. The data folder is global in the same way and is reset
        // with it.
        UILevelEditorItem::uploadAction = nullptr;
        wd::DataFolder::set("");
    }
    static EditorMap level(const std::string& name, int objects, bool playable = true, bool uploadable = true) {
        EditorMap m = wdtest::sawLevel(name, objects);
        // Go by the value and not by the name: true is what a playable level carries here, and
        // false gives the card its exclamation mark.
        m.isInvalid = playable;
        m.canUpload = uploadable;
        return m;
    }
    void openList() {
        // Loads the menu scene afresh, so the helper can be called again after a test has moved on
        // to gameplay or the editor.
        open(scenes::kMenu);
        ScreenStack::gInstance()->open(std::make_unique<EditorLevelsScreen>());
        frames->step(15);
    }
    UISelectLevelEditor& list() { return *ScreenStack::gInstance()->panelAs<UISelectLevelEditor>(EditorLevelsScreen::kPanel); }
    std::vector<std::string> cardNames() {
        std::vector<std::string> out;
        // The new-level card has no level to name, so a plus sign stands for it in the expected
        // lists.
        for (auto& card : list().levelEditorUIs) out.push_back(card->isNewLevel ? "+" : card->lblLevelName->text());
        return out;
    }
    UILevelEditorItem& card(size_t i) { return *list().levelEditorUIs.at(i); }
    UILevelEditorItem* cardOf(const std::string& name) {
        // The new-level card has a null linkMap and is skipped. The pointer returned belongs to
        // the list, so it must not be used once that card is deleted or the scene has changed.
        for (auto& c : list().levelEditorUIs)
            if (c->linkMap && c->linkMap->mapName == name) return c.get();
        return nullptr;
    }
    // A card part counts as shown only if it and all its parents are active; a part that is null
    // counts as not shown.
    static bool shown(const wd::Ref<wd::GameObject>& o) { return o && o->activeInHierarchy(); }
    static bool shown(const wd::Ref<wd::Button>& b) { return b && b->gameObject().activeInHierarchy(); }
    std::string boxText() {
        // Returns a readable text when no box is open, so a comparison fails with a clear message
        // instead of dereferencing null.
        MessageBox* box = MessageBoxManager::TopBox();
        return box ? box->lblTextField->text() : "(no box)";
    }
    // Types into the prompt on top (after Backspace over what it holds) and submits it, then lets
    // it close.
    void answer(const std::string& text) {
        const char* input = "MessageBoxManager/MessageBox/Panel/Input";
        ASSERT_TRUE(driver->click(input));
        // The length is read once, before the first key press, so the text shrinking under the
        // loop does not shorten the count.
        for (size_t n = MessageBoxManager::TopBox()->inputText().size(); n > 0; --n) driver->tapKey(wd::Key::Backspace);
        ASSERT_TRUE(driver->type(input, text, true)) << text;
        frames->advanceSeconds(0.6);
    }
    void ok() {
        // Stops here if no box is open, since the next line dereferences it.
        ASSERT_NE(MessageBoxManager::TopBox(), nullptr);
        MessageBoxManager::TopBox()->ClickOk();
        frames->advanceSeconds(0.6);
    }
    std::string file(const std::string& name) { return LevelEditorManager::GetLocalLevelPath(name, "lvl"); }

    std::string data;
};

} // namespace

TEST_F(MyLevelsTest, WithNoLevelsTheListHoldsTheNewLevelCardAloneAndReopeningAddsNoCards) {
    openList();
    EXPECT_EQ(cardNames(), std::vector<std::string>{"+"});
    EXPECT_TRUE(list().emptyNote->gameObject().activeInHierarchy());
    EXPECT_TRUE(shown(card(0).ActiveObjectNull));
    EXPECT_FALSE(shown(card(0).ActiveObjectNotNull));
    EXPECT_EQ(wd::KeyboardNavigation::focused(), card(0).button.get()) << "the keys start on the first card";
    ScreenStack::gInstance()->back();
    ScreenStack::gInstance()->open(std::make_unique<EditorLevelsScreen>());
    frames->step(15);
    EXPECT_EQ(cardNames(), std::vector<std::string>{"+"});
    // Counts the children in the scene and not the list's own vector, so a card dropped from the
    // vector but still hanging in the grid would be found.
    EXPECT_EQ(list().gridMapEditor->content()->transform().children().size(), 1u) << "no card left behind";
}

TEST_F(MyLevelsTest, EachCardShowsItsLevelsStateAndUploadOnlyWhereItIsOffered) {
    EditorMap withPreview = level("Playable [FF0000]red", 3);
    // A real encoded picture, so the card has a preview it can decode.
    wd::Picture picture(430, 322, wd::Color::bytes(90, 140, 200));
    std::string png = picture.encodePng();
    withPreview.image->assign(png.begin(), png.end());
    EditorMap damagedPreview = level("Overlapping", 2, false);
    // Forty equal bytes are not an image. The level must still get its card, only without a
    // preview.
    damagedPreview.image->assign(40, 0x42);
    const EditorMap levels[] = {withPreview, damagedPreview, level("Demo", 1, true, false)};
    for (const EditorMap& m : levels) ASSERT_TRUE(LevelEditorManager::SaveLevel(m));
    openList();
    // The menu offers uploads; the cards are first seen without an upload action.
    UILevelEditorItem::uploadAction = nullptr;
    // Fills the cards again so that they are built with no upload action set.
    list().Fill();
    ASSERT_EQ(list().levelEditorUIs.size(), 4u);
    EditorModeData* editor = EditorModeData::Instance();
    // Compares pointers: each card must be linked to the very map the editor's list holds, so that
    // renaming or deleting acts on that one.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(card(i).linkMap, editor->EditorMaps[i]) << "cards in the list's order";
    EXPECT_TRUE(card(3).isNewLevel) << "the new-level card comes last";
    EXPECT_FALSE(list().emptyNote->gameObject().activeInHierarchy());

    const struct {
        const char* name;
        bool warning, play, preview;
        int planned;
    } expected[] = {
        {"Playable [FF0000]red", false, true, true, 3}, {"Overlapping", true, false, false, 2}, {"Demo", false, true, false, 1}};
    for (const auto& e : expected) {
        // Cards are found by name, so the table does not have to follow the order of the list.
        auto it = std::find_if(list().levelEditorUIs.begin(), list().levelEditorUIs.end(),
                               [&](auto& c) { return c->linkMap && c->linkMap->mapName == e.name; });
        ASSERT_NE(it, list().levelEditorUIs.end()) << e.name;
        UILevelEditorItem& c = **it;
        EXPECT_EQ(c.lblLevelName->plainText(), e.name) << "a typed name is shown as typed, tags and all";
        EXPECT_EQ(shown(c.exclamationMark), e.warning) << e.name;
        EXPECT_EQ(shown(c.playMark), e.play) << e.name;
        EXPECT_EQ(c.sprMiniMap->image() != nullptr, e.preview) << e.name;
        // The plan draws as many objects as the level was made with, 3, 2 and 1, whether or not a
        // preview could be shown.
        EXPECT_EQ(c.miniMapDisplay->objectsDrawn(), e.planned) << e.name;
        EXPECT_FALSE(shown(c.btnUpload)) << "no upload offered yet: " << e.name;
    }

    // Once uploads are offered: only on a playable level of the player's own.
    std::vector<std::string> uploads;
    UILevelEditorItem::uploadAction = [&](const std::shared_ptr<EditorMap>& m, UILevelEditorItem&) {
        uploads.push_back(m->mapName);
    };
    list().Fill();
    // One level qualifies: "Overlapping" is not playable and "Demo" may not be uploaded, although
    // it can be played.
    for (auto& c : list().levelEditorUIs)
        if (c->linkMap)
            EXPECT_EQ(shown(c->btnUpload), c->linkMap->mapName == "Playable [FF0000]red") << c->linkMap->mapName.str();
    for (auto& c : list().levelEditorUIs)
        if (shown(c->btnUpload)) c->btnUpload->click();
    // The action must have run exactly once and with the map of the card that was clicked.
    EXPECT_EQ(uploads, std::vector<std::string>{"Playable [FF0000]red"});
}

TEST_F(MyLevelsTest, ANewLevelIsNamedThroughThePromptsMessagesAndOpensTheEditorWithTheDollAlone) {
    ASSERT_TRUE(LevelEditorManager::SaveLevel(level("Taken", 1)));
    openList();
    list().levelEditorUIs.back()->button->click();
    frames->step(15);
    EXPECT_EQ(boxText(), "Enter level name");
    // Neither character counts towards a name, so this answer is treated like an empty one.
    answer("?!");
    EXPECT_EQ(boxText(), "Level name can't Empty");
    ok();
    EXPECT_EQ(boxText(), "Enter level name") << "the prompt again";
    // "Taken!" clashes with the saved "Taken", so the comparison ignores the exclamation mark,
    // while the message repeats the name as it was typed.
    answer("Taken!");
    EXPECT_EQ(boxText(), "Level name Taken! already exists!");
    ok();
    answer("Fresh One");
    frames->stepUntil([&] { return active() == scenes::kEditor; }, 600);
    EXPECT_EQ(active(), scenes::kEditor);
    EditorModeData* editor = EditorModeData::Instance();
    ASSERT_TRUE(editor->currentEditorMap);
    EXPECT_EQ(editor->currentEditorMap->mapName, "Fresh One");
    EXPECT_TRUE(editor->currentEditorMap->param.empty()) << "the doll alone";
    // Until then the level lives only in memory, so leaving the editor at once puts no file in the
    // folder.
    EXPECT_FALSE(fs::exists(file("Fresh One"))) << "written at its first save";

    // Back in the menu the list shows it.
    engine->scenes().loadScene(scenes::kMenu);
    frames->step(2);
    ScreenStack::gInstance()->open(std::make_unique<EditorLevelsScreen>());
    frames->step(15);
    // "Fresh One" is listed although it has no file yet, which shows that the list comes from the
    // editor's maps in memory. It follows the older level and stays ahead of the new-level card.
    EXPECT_EQ(cardNames(), (std::vector<std::string>{"Taken", "Fresh One", "+"}));
}

TEST_F(MyLevelsTest, ACardRenamesItsLevelAndDeletesItOnlyAfterTheConfirmation) {
    ASSERT_TRUE(LevelEditorManager::SaveLevel(level("First", 1)));
    ASSERT_TRUE(LevelEditorManager::SaveLevel(level("Second", 2)));
    openList();
    ASSERT_EQ(list().levelEditorUIs.size(), 3u);
    UILevelEditorItem* first = cardOf("First");
    ASSERT_NE(first, nullptr);

    first->btnRename->click();
    frames->step(15);
    EXPECT_EQ(boxText(), "Enter level name");
    EXPECT_EQ(MessageBoxManager::TopBox()->inputText(), "First") << "the prompt starts on the name";
    // A rename obeys the same rule as a new level: a name held by another level is refused, and
    // the prompt returns after the message.
    answer("Second");
    EXPECT_EQ(boxText(), "Level name Second already exists!");
    ok();
    answer("Rolling Hills");
    // The same card object now shows the new name, so a rename does not rebuild the list. On disk
    // the file has moved, with nothing left under the old name.
    EXPECT_EQ(first->lblLevelName->text(), "Rolling Hills");
    EXPECT_TRUE(fs::exists(file("Rolling Hills")));
    EXPECT_FALSE(fs::exists(file("First")));

    // Cancel keeps it; OK deletes the file and the card, and says so.
    first->btnDelete->click();
    frames->step(15);
    EXPECT_EQ(boxText(), "Delete level Rolling Hills");
    MessageBoxManager::TopBox()->ClickCancel();
    frames->advanceSeconds(0.6);
    EXPECT_TRUE(fs::exists(file("Rolling Hills")));
    EXPECT_EQ(list().levelEditorUIs.size(), 3u);
    // Noted before the deletion, to compare the layout afterwards.
    const float firstCardY = list().levelEditorUIs.front()->transform().localPosition().y;
    first->btnDelete->click();
    frames->step(15);
    // Confirms the deletion, after which the card behind `first` is gone and the pointer is not
    // used again.
    ok();
    EXPECT_EQ(boxText(), "Deleted!");
    EXPECT_FALSE(fs::exists(file("Rolling Hills")));
    EXPECT_EQ(EditorModeData::Instance()->EditorMaps.size(), 1u);
    ASSERT_EQ(list().levelEditorUIs.size(), 2u);
    EXPECT_EQ(list().levelEditorUIs.front()->transform().localPosition().y, firstCardY) << "the others close up";
    // With the front card at its old height and the last one a single step below it, the deleted
    // card leaves no gap.
    EXPECT_EQ(list().levelEditorUIs.back()->transform().localPosition().y, firstCardY - UISelectLevelEditor::kCardStep);
}

TEST_F(MyLevelsTest, TheKeysPlayAPlayableLevelAndOpenTheEditorOnOneThatIsNot) {
    const struct {
        const char* name;
        bool playable;
        const char* scene;
        PlayMode mode;
        // Only the last row overrides this: with 0 objects the level holds the doll alone.
        int objects = 2;
    } cases[] = {{"Ready", true, scenes::kGameplay, PlayMode::Editor},
                 {"Overlaps", false, scenes::kEditor, PlayMode::Normal},
                 {"Doll Alone", true, scenes::kEditor, PlayMode::Normal, 0}};
    // "Doll Alone" is saved as playable and still expected in the editor, because a level without
    // objects offers nothing to play. Its card carries the exclamation mark as well.
    for (const auto& c : cases) ASSERT_TRUE(LevelEditorManager::SaveLevel(level(c.name, c.objects, c.playable)));
    for (const auto& c : cases) {
        openList();
        // The first case leaves the mode on Editor, so it is reset; otherwise the later cases
        // could not show that opening the editor leaves it at Normal.
        GameFlowData::gInstance()->currentPlayMode = PlayMode::Normal;
        UILevelEditorItem* target = cardOf(c.name);
        ASSERT_NE(target, nullptr);
        // The scene names are C strings, and turning one into a std::string makes this compare
        // their text instead of their addresses.
        EXPECT_EQ(shown(target->exclamationMark), c.scene == std::string(scenes::kEditor)) << c.name;
        wd::KeyboardNavigation::focus(target->button.get());
        driver->tapKey(wd::Key::Return);
        frames->stepUntil([&] { return active() == c.scene; }, 600);
        EXPECT_EQ(active(), c.scene) << c.name;
        ASSERT_TRUE(EditorModeData::Instance()->currentEditorMap);
        EXPECT_EQ(EditorModeData::Instance()->currentEditorMap->mapName, c.name);
        EXPECT_EQ(GameFlowData::gInstance()->currentPlayMode, c.mode) << c.name;
    }
}

TEST_F(MyLevelsTest, AGameControllerBrowsesTheCardsAndPlaysOne) {
    wdtest::VirtualPad pad;
    if (!pad.ready()) GTEST_SKIP() << "SDL's virtual controller is not available: " << pad.error();
    // Pumps the virtual pad into the input before each frame; without this the presses below would
    // not reach the menu.
    frames->beforeFrame = [this] { wdtest::VirtualPad::pump(*input); };
    // The button is held for two frames and released for two, so every tap is seen as a fresh
    // press and not as one long hold.
    auto tap = [&](wd::PadButton b) {
        pad.set(b, true);
        frames->step(2);
        pad.set(b, false);
        frames->step(2);
    };
    for (const char* name : {"Alpha", "Beta", "Gamma"}) ASSERT_TRUE(LevelEditorManager::SaveLevel(level(name, 1)));
    openList();
    // Down the cards (past each card's own buttons) until the third is focused.
    UILevelEditorItem* third = &card(2);
    // The number of stops between cards depends on their own buttons, so the loop presses until
    // the focus arrives. The limit of 12 keeps a lost focus from looping for ever.
    for (int i = 0; i < 12 && wd::KeyboardNavigation::focused() != third->button.get(); ++i) tap(wd::PadButton::DpadDown);
    ASSERT_EQ(wd::KeyboardNavigation::focused(), third->button.get());
    // Copied now, because the card goes away with the menu scene and the name is still needed
    // after the change.
    const std::string name = third->linkMap->mapName;
    tap(wd::PadButton::A);
    frames->stepUntil([&] { return active() == scenes::kGameplay; }, 600);
    EXPECT_EQ(active(), scenes::kGameplay);
    EXPECT_EQ(EditorModeData::Instance()->currentEditorMap->mapName, name);
    EXPECT_EQ(GameFlowData::gInstance()->currentPlayMode, PlayMode::Editor);
    // The hook captures this test, so it is removed before the test ends.
    frames->beforeFrame = nullptr;
}

// Needs no menu: shownName is called on the class with nothing but a string.
TEST(MyLevelsCard, ALongNameIsShortenedByLettersNeverInsideOne) {
    const struct {
        std::string name, shown;
    } cases[] = {
        {"Short", "Short"},
        {std::string(26, 'a'), std::string(26, 'a')},
        {std::string(27, 'a'), std::string(26, 'a') + "\xE2\x80\xA6"},
        // 30 two-byte letters: cut after the 26th letter, not the 26th byte.
        {[] {
             // Each letter takes two bytes, so 30 letters are 60 bytes. A cut at the 26th byte
             // would keep only 13 letters.
             std::string s;
             for (int i = 0; i < 30; ++i) s += "\xC3\xA9";
             return s;
         }(),
         [] {
             std::string s;
             // 26 letters remain, 52 bytes, followed by the ellipsis, which is three bytes in
             // UTF-8.
             for (int i = 0; i < 26; ++i) s += "\xC3\xA9";
             return s + "\xE2\x80\xA6";
         }()},
    };
    for (const auto& c : cases) EXPECT_EQ(UILevelEditorItem::shownName(c.name), c.shown) << c.name;
}
