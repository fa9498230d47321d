// The profile pop-up on the menu against the embedded cloud: it opens on the stored profile with
// Submit hidden until something changes; a name sent and a flag refused keep the new name and the
// old flag and say which failed; a refused name is told before any advertisement.
#include "OnlineMenuFixture.h"

#include "dialogs/MessageBox.h"
#include "dialogs/MessageBoxManager.h"
#include "online/OnlineUserManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "ui/UINameBar.h"
#include "ui/UIPopupRename.h"

namespace wdtest {

class RenamePopupTest : public OnlineMenuFixture {};

TEST_F(RenamePopupTest, ANameSentAndAFlagRefusedKeepTheNewNameAndTheOldFlag) {
    open(scenes::kMenu);
    ASSERT_TRUE(pumpUntil([] { return !OnlineUserManager::UserDocumentIdFireStore().empty(); }));
    UIPopupRename* popup = UIPopupRename::Show();
    EXPECT_EQ(popup->inputName->value(), OnlineUserManager::UserName());
    EXPECT_EQ(popup->selectFragId, "in");
    EXPECT_FALSE(popup->buttonSubmit->gameObject().activeSelf()) << "nothing changed yet";

    popup->OnInputNameChange("  Zoe Crash ");
    EXPECT_TRUE(popup->buttonSubmit->gameObject().activeSelf());
    popup->OnSelectFlag(std::string(40, 'x')); // a flag the cloud refuses
    wd::Task<std::string> submitted = popup->SubmitChanges();
    ASSERT_TRUE(pumpUntil([&] { return submitted.isCompleted(); }));
    EXPECT_EQ(submitted.result().rfind("Change Flag Fail", 0), 0u) << submitted.result();
    EXPECT_EQ(OnlineUserManager::UserName(), "Zoe Crash");
    EXPECT_EQ(OnlineUserManager::CountryFlagId(), "in");
    frames->step(2);
    auto* bar = wd::GameObject::find("NameBar") ? wd::GameObject::find("NameBar")->getComponent<UINameBar>() : nullptr;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->lblName->text(), "Zoe Crash") << "the name bar follows the profile";
    EXPECT_EQ(bar->shownFlag(), "in");

    // Shown again: the stored profile, Submit hidden.
    popup->SShow();
    EXPECT_EQ(popup->inputName->value(), "Zoe Crash");
    EXPECT_FALSE(popup->buttonSubmit->gameObject().activeSelf());
    // A name too short is told at once, and nothing is sent.
    popup->OnInputNameChange("Zo");
    popup->ClickSubmit();
    ASSERT_NE(MessageBoxManager::TopBox(), nullptr);
    EXPECT_EQ(MessageBoxManager::TopBox()->lblTextField->text(), "Your name needs at least 3 characters.");
    EXPECT_EQ(OnlineUserManager::UserName(), "Zoe Crash");
}

} // namespace wdtest
