/*
 * Shows message boxes in a small UI scene and checks their callbacks, labels, input and stacking.
 * A config goes to the manager, which makes the box and lists it until its closing has finished;
 * clicks, keys or typed text answer it, and stepping frames plays the closing. Callbacks append
 * tagged strings to one shared list, so a single comparison covers which of them ran, in what
 * order and with what text.
 */
#include "platform/ui/UIScene.h"

#include "dialogs/DialogText.h"
#include "dialogs/MessageBox.h"
#include "dialogs/MessageBoxManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIBuilder.h"

#include <string>
#include <vector>

namespace {

// 50 frames a second, so the 0.4 s of closing land on frames exactly.
struct BoxScene : UIScene {
    MessageBoxManager* manager;
    std::vector<std::string> calls;
    BoxScene() : UIScene(640, 360) {
        // At 0.02 s a frame, the 0.4 s of closing take 20 frames.
        frames.setFrameSeconds(0.02);
        manager = MessageBoxManager::Ensure();
    }
    // The callbacks capture the scene, which must therefore outlive the boxes. Entries carry the
    // input text after the colon, so a box without input logs "ok:"; the start entries leave the
    // text out.
    MessageBoxConfig logging() {
        return MessageBoxConfig()
            .SetText("Delete this level?")
            .SetOkButtonNormal(true)
            .SetCancelButton(true)
            .SetOkAction([this](const std::string& t) { calls.push_back("ok:" + t); })
            .SetCancelAction([this](const std::string& t) { calls.push_back("cancel:" + t); })
            .SetOnHideStartAction([this](bool ok, const std::string&) { calls.push_back(ok ? "start:ok" : "start:cancel"); })
            .SetOnHideEndAction(
                [this](bool ok, const std::string& t) { calls.push_back(std::string(ok ? "end:ok:" : "end:cancel:") + t); });
    }
    size_t boxes() const { return manager->Boxes().size(); }
};

// A label that does not exist becomes a text no test expects, so the comparison fails instead of
// reading through null.
std::string label(MessageBox* b, const wd::Ref<wd::Label>& l) { return l ? l->text() : "(none)"; }

} // namespace

TEST(MessageBox, OkRunsTheEndActionOnceAfterFourTenthsAndCancelNever) {
    BoxScene s;
    MessageBox* box = s.manager->ShowMessage(s.logging());
    s.frames.step(2);
    // The hide-start action and then the OK action run inside the click itself, before another
    // frame passes.
    box->ClickOk();
    EXPECT_EQ(s.calls, (std::vector<std::string>{"start:ok", "ok:"}));
    box->ClickOk(); // a second tap while closing
    box->ClickCancel();
    // 19 frames are still short of 0.4 s and two more reach 0.42 s, so the end action is caught
    // between the two checks.
    s.frames.step(19); // 0.38 s
    EXPECT_EQ(s.calls.size(), 2u);
    EXPECT_EQ(s.boxes(), 1u);
    s.frames.step(2);
    EXPECT_EQ(s.calls, (std::vector<std::string>{"start:ok", "ok:", "end:ok:"}));
    // Removal is checked a frame after the end action, not together with it.
    s.frames.step(1);
    EXPECT_EQ(s.boxes(), 0u) << "destroyed once closed";

    s.calls.clear();
    // The first box has been destroyed, so the pointer must be taken anew.
    box = s.manager->ShowMessage(s.logging());
    s.frames.step(1);
    box->ClickCancel();
    box->ClickCancel();
    // Well beyond the 0.4 s of closing, so an end action that came late would be in the list too.
    s.frames.advanceSeconds(1);
    EXPECT_EQ(s.calls, (std::vector<std::string>{"start:cancel", "cancel:"})) << "Cancel never runs the end action";
    EXPECT_EQ(s.boxes(), 0u);
}

TEST(MessageBox, OkThatKeepsTheBoxOpenRunsEachTimeUntilCancel) {
    BoxScene s;
    MessageBox* box = s.manager->ShowMessage(s.logging().SetHideWhenClickOk(false));
    // With hiding switched off, a click on OK starts no closing: no start or end entry appears,
    // and the second click counts, unlike in a box that is already closing.
    box->ClickOk();
    box->ClickOk();
    s.frames.advanceSeconds(1);
    EXPECT_EQ(s.calls, (std::vector<std::string>{"ok:", "ok:"}));
    EXPECT_TRUE(box->interactable());
    box->ClickCancel();
    s.frames.advanceSeconds(1);
    EXPECT_EQ(s.boxes(), 0u);
}

TEST(MessageBox, LabelsInputAndButtonsFollowTheConfig) {
    BoxScene s;
    // No input text given: an empty input showing the box's own placeholder, the box's own labels.
    MessageBox* plain = s.manager->ShowMessage(
        MessageBoxConfig().SetText("Name your level").SetInputField(true).SetOkButtonNormal(true).SetCancelButton(true));
    EXPECT_EQ(plain->inputField->value(), "");
    EXPECT_EQ(plain->inputField->placeholder, plain->defaultInputFieldText);
    // Without this check an empty default would make the placeholder comparison above pass for
    // nothing.
    EXPECT_FALSE(plain->defaultInputFieldText.empty());
    EXPECT_EQ(label(plain, plain->lblButtonOk), plain->defaultOkText);
    EXPECT_EQ(label(plain, plain->lblTextField), "Name your level");
    EXPECT_TRUE(plain->btnCancel->gameObject().activeSelf());
    EXPECT_FALSE(plain->btnOkWithCoin->gameObject().activeSelf());
    // The text area is 160 high when there is an input field and 220 in the plain text box further
    // down.
    EXPECT_FLOAT_EQ(plain->textArea->getComponent<wd::Widget>()->height(), 160);
    // Starts the closing, but no frame is stepped in this test, so the box still exists when its
    // stackOffset is read below.
    plain->ClickCancel();

    // A given input text is both the initial value and the placeholder; a blank text keeps the label.
    MessageBox* named = s.manager->ShowMessage(MessageBoxConfig()
                                                   .SetText("   ")
                                                   .SetInputField(true)
                                                   .SetDefaultInputText("My level")
                                                   .SetOkButtonWithCoin(true)
                                                   .SetOkButtonWithCoinText("Unlock")
                                                   .SetOkButtonWithCoinValue("500")
                                                   .SetOkButtonText("Save")
                                                   .SetCancelButtonText("Back"));
    EXPECT_EQ(named->inputField->value(), "My level");
    EXPECT_EQ(named->inputField->placeholder, "My level");
    EXPECT_EQ(label(named, named->lblTextField), "");
    EXPECT_EQ(label(named, named->lblButtonOkWithCoin), "Unlock");
    EXPECT_EQ(label(named, named->lblCoinValue), "500");
    EXPECT_FALSE(named->btnOk->gameObject().activeSelf());
    // Giving Cancel a text does not show the button; that takes SetCancelButton.
    EXPECT_FALSE(named->btnCancel->gameObject().activeSelf());
    EXPECT_GT(named->stackOffset, plain->stackOffset) << "each box above the ones shown";

    MessageBox* text = s.manager->ShowTextMessage("Saved!");
    EXPECT_EQ(label(text, text->lblButtonOk), "Ok");
    EXPECT_TRUE(text->btnOk->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(text->textArea->getComponent<wd::Widget>()->height(), 220);
}

TEST(MessageBox, TheTypedTextReachesTheActionsAndTextsAreTranslated) {
    BoxScene s;
    // Returning an empty string stands for having no entry, and the box then shows the original
    // text.
    dialogs::setTranslator([](const std::string& en) { return en == "Rename" ? std::string("Umbenennen") : std::string(); });
    s.manager->ShowMessage(s.logging().SetText("Rename").SetInputField(true));
    s.frames.step(1);
    MessageBox* box = MessageBoxManager::TopBox();
    EXPECT_EQ(box->lblTextField->text(), "Umbenennen");
    EXPECT_EQ(box->lblButtonOk->text(), box->defaultOkText) << "no entry: the text itself";
    ASSERT_TRUE(s.driver.type("MessageBoxManager/MessageBox/Panel/Input", "Crash Hill", true)) << "Return submits as OK";
    // Half a second is enough for the closing to finish, so the end action has also received the
    // typed text.
    s.frames.advanceSeconds(0.5);
    EXPECT_EQ(s.calls, (std::vector<std::string>{"start:ok", "ok:Crash Hill", "end:ok:Crash Hill"}));
    // The translator is shared by all boxes, so it is taken out again to keep later tests
    // untranslated.
    dialogs::setTranslator(nullptr);
}

TEST(MessageBox, TapsAndKeysAnswerOnlyTheFrontBox) {
    BoxScene s;
    int below = 0;
    wd::Button* screenButton = wd::UIBuilder::button(s.top(), "Behind", "Behind", {300, 60});
    screenButton->clicked.add([&] { ++below; });
    s.manager->ShowMessage(s.logging());
    s.frames.step(15); // the show tweens have played
    // The click reports true because the button's position was found, not because the button
    // reacted; the counter tells whether it did.
    EXPECT_TRUE(s.driver.click("Behind")) << "the point is found";
    EXPECT_EQ(below, 0) << "the backdrop swallows the tap";
    MessageBox* front = s.manager->ShowTextMessage("Front");
    s.frames.step(15);
    s.driver.tapKey(wd::Key::Escape);
    s.frames.step(1);
    EXPECT_FALSE(front->interactable()) << "Escape answers the front box (OK without Cancel)";
    EXPECT_TRUE(s.calls.empty()) << "the box below is untouched";
    // Lets the front box finish closing, so the lower box is the one that answers next.
    s.frames.advanceSeconds(0.5);
    s.driver.tapKey(wd::Key::Return); // the keyboard's focus came back to nothing: Return does nothing
    // Down gives the keyboard a button to act on and Return presses it. Either OK or Cancel would
    // do, as only some callback and an empty box list are required.
    s.driver.tapKey(wd::Key::Down);
    s.driver.tapKey(wd::Key::Return);
    s.frames.advanceSeconds(0.5);
    ASSERT_FALSE(s.calls.empty());
    EXPECT_EQ(s.boxes(), 0u);
}
