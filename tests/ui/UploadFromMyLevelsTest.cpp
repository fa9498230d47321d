// Upload from a card of My levels on the menu, against the embedded cloud: the hold's terms,
// the working overlay while it goes, "Upload done!" and the 10,000 coins held once; a level never
// finished in the editor is refused with the reason.
#include "MenuFixture.h"

#include "dialogs/LoadingUI.h"
#include "dialogs/MessageBox.h"
#include "dialogs/MessageBoxManager.h"
#include "editor/FinishedRunMark.h"
#include "editor/LevelEditorManager.h"
#include "online/CloudSetup.h"
#include "online/InternetController.h"
#include "online/OnlineLevelManager.h"
#include "online/OnlineLevelUpload.h"
#include "online/OnlineUserManager.h"
#include "platform/base/DataFolder.h"
#include "platform/render/Picture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "progression/PlayerPersistentData.h"
#include "support/Wallet.h"
#include "ui/ScreenStack.h"
#include "ui/UILevelEditorItem.h"
#include "ui/UISelectLevelEditor.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace wdtest {

class UploadFromMyLevelsTest : public MenuFixture {
protected:
    UploadFromMyLevelsTest() {
        wd::DataFolder::set(dir.path());
        wd::Prefs::setInt("IsFirstTime_1.0", 0); // no demo levels copied in
        std::string error;
        EXPECT_TRUE(CloudSetup::Start("local", dir.path(), &error)) << error;
        InternetController::Instance().interfaceProbe = [] { return true; };
    }
    ~UploadFromMyLevelsTest() override {
        CloudSetup::Stop();
        InternetController::Instance().interfaceProbe = nullptr;
        wd::DataFolder::set("");
    }
    template <class F>
    bool pumpUntil(F done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < until) {
            frames->step(1);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return done();
    }
    static std::string boxText() {
        MessageBox* box = MessageBoxManager::TopBox();
        return box ? box->lblTextField->text() : "(no box)";
    }
    UILevelEditorItem* cardOf(const std::string& name) {
        auto* list = ScreenStack::gInstance()->panelAs<UISelectLevelEditor>(EditorLevelsScreen::kPanel);
        for (auto& c : list->levelEditorUIs)
            if (c->linkMap && c->linkMap->mapName == name) return c.get();
        return nullptr;
    }
    static EditorMap savedLevel(const std::string& name, bool finished) {
        EditorMap m(name);
        for (int i = 0; i < 3; ++i) {
            EditorObjectParameter p;
            p.id = 2;
            p.objectName = "SAW";
            p.pos = {float(i) * 6, 0};
            p.scale = {1, 1, 1};
            m.param.emplace_back(p);
        }
        const std::string png = wd::Picture(430, 322, wd::Color::bytes(90, 140, 200)).encodePng();
        m.image = std::vector<uint8_t>(png.begin(), png.end());
        EXPECT_TRUE(LevelEditorManager::SaveLevel(m));
        if (finished) EXPECT_TRUE(FinishedRunMark::Mark(m));
        return m;
    }
};

TEST_F(UploadFromMyLevelsTest, TheHoldsTermsTheOverlayAndTheCoinsHeldOnce) {
    savedLevel("Saw Steps", true);
    savedLevel("Never Played", false);
    open(scenes::kMenu);
    ASSERT_TRUE(pumpUntil([] { return !OnlineUserManager::UserDocumentIdFireStore().empty(); }))
        << "the profile is made at start";
    setBalance(*PlayerPersistentData::gInstance(), 12000);
    ScreenStack::gInstance()->open(std::make_unique<EditorLevelsScreen>());
    frames->step(15);
    // A level never finished in the editor is refused with the reason, before anything is held.
    ASSERT_NE(cardOf("Never Played"), nullptr);
    cardOf("Never Played")->btnUpload->click();
    ASSERT_TRUE(pumpUntil([] { return MessageBoxManager::TopBox() != nullptr; }));
    MessageBoxManager::TopBox()->ClickOk();
    ASSERT_TRUE(pumpUntil([] { return boxText() == "Finish a run of this level in the editor before you upload it."; }))
        << boxText();
    MessageBoxManager::TopBox()->ClickOk();
    frames->advanceSeconds(0.6);
    EXPECT_EQ(PlayerPersistentData::gInstance()->Coin(), 12000);

    UILevelEditorItem* card = cardOf("Saw Steps");
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->btnUpload->gameObject().activeInHierarchy());

    card->btnUpload->click();
    ASSERT_TRUE(pumpUntil([] { return MessageBoxManager::TopBox() != nullptr; }));
    EXPECT_EQ(boxText(), OnlineLevelUpload::HoldMessage);
    MessageBoxManager::TopBox()->ClickOk();
    ASSERT_TRUE(pumpUntil([] { return LoadingUI::Instance()->IsShown(); }));
    EXPECT_EQ(LoadingUI::Instance()->lblText->text(), "Uploading");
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
