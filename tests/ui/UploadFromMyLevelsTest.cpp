// Upload from a card of My levels on the menu, against the embedded cloud: the hold's terms,
// the working overlay while it goes, "Upload done!" and the 10,000 coins held once; a level never
// finished in the editor is refused with the reason.
#include "OnlineMenuFixture.h"

#include "dialogs/LoadingUI.h"
#include "dialogs/MessageBox.h"
#include "dialogs/MessageBoxManager.h"
#include "online/OnlineLevelManager.h"
#include "online/OnlineLevelUpload.h"
#include "online/OnlineUserManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "progression/PlayerPersistentData.h"
#include "support/Wallet.h"
#include "ui/ScreenStack.h"
#include "ui/UILevelEditorItem.h"
#include "ui/UISelectLevelEditor.h"

#include <cstdlib>

namespace wdtest {

// The helpers look the box and the card up afresh on each call, so a test can poll them while
// screens come and go between frames.
class UploadFromMyLevelsTest : public OnlineMenuFixture {
protected:
    // With no box up it answers a plain text instead of following a null pointer, so a wait can
    // compare it every frame and a failed wait can print it.
    static std::string boxText() {
        MessageBox* box = MessageBoxManager::TopBox();
        return box ? box->lblTextField->text() : "(no box)";
    }
    // Matches on the linked map's name and answers null when no card has it, hence the null checks
    // before a click. The pointer is borrowed: the list owns the card.
    UILevelEditorItem* cardOf(const std::string& name) {
        auto* list = ScreenStack::gInstance()->panelAs<UISelectLevelEditor>(EditorLevelsScreen::kPanel);
        for (auto& c : list->levelEditorUIs)
            if (c->linkMap && c->linkMap->mapName == name) return c.get();
        return nullptr;
    }
};

TEST_F(UploadFromMyLevelsTest, TheHoldsTermsTheOverlayAndTheCoinsHeldOnce) {
    savedLevel("Saw Steps", true);
    savedLevel("Never Played", false);
    open(scenes::kMenu);
    ASSERT_TRUE(pumpUntil([] { return !OnlineUserManager::UserDocumentIdFireStore().empty(); }))
        << "the profile is made at start";
    // Enough for one hold and a remainder: 12000 less 10000 leaves the 2000 checked at the end.
    setBalance(*PlayerPersistentData::gInstance(), 12000);
    ScreenStack::gInstance()->open(std::make_unique<EditorLevelsScreen>());
    frames->step(15);
    // A level never finished in the editor is refused with the reason, before anything is held.
    ASSERT_NE(cardOf("Never Played"), nullptr);
    cardOf("Never Played")->btnUpload->click();
    ASSERT_TRUE(pumpUntil([] { return MessageBoxManager::TopBox() != nullptr; }));
    MessageBoxManager::TopBox()->ClickOk();
    // Waits for the exact words, as a box merely being up could still be the one just confirmed.
    ASSERT_TRUE(pumpUntil([] { return boxText() == "Finish a run of this level in the editor before you upload it."; }))
        << boxText();
    MessageBoxManager::TopBox()->ClickOk();
    frames->advanceSeconds(0.6);
    // The full 12000 is still there, so the refusal took no coins.
    EXPECT_EQ(PlayerPersistentData::gInstance()->Coin(), 12000);

    UILevelEditorItem* card = cardOf("Saw Steps");
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->btnUpload->gameObject().activeInHierarchy());

    card->btnUpload->click();
    ASSERT_TRUE(pumpUntil([] { return MessageBoxManager::TopBox() != nullptr; }));
    EXPECT_EQ(boxText(), OnlineLevelUpload::HoldMessage);
    MessageBoxManager::TopBox()->ClickOk();
    // The overlay must be caught while the upload runs, before any wait for the closing box, which
    // expects it gone.
    ASSERT_TRUE(pumpUntil([] { return LoadingUI::Instance()->IsShown(); }));
    EXPECT_EQ(LoadingUI::Instance()->lblText->text(), "Uploading");
    // The picture is taken only when the variable names a folder. Two frames are stepped after the
    // offscreen target is made so that it has something drawn to read.
    if (const char* shots = std::getenv("WRECKDOLL_TEST_SHOTS")) {
        renderer->createOffscreen(1280, 720);
        frames->step(2);
        renderer->readPixels().savePng(std::string(shots) + "/upload-progress.png");
    }
    ASSERT_TRUE(pumpUntil([] { return boxText() == "Upload done!"; })) << boxText();
    EXPECT_FALSE(LoadingUI::Instance()->IsShown());
    EXPECT_EQ(PlayerPersistentData::gInstance()->Coin(), 2000);
    EXPECT_EQ(OnlineLevelManager::MyLevelDocumentIDList.Get().size(), 1u);
}

} // namespace wdtest
