// The feedback form checks what was typed, sends it to the "feedback" collection and thanks the
// player only once the server took it; the operator reads it back with the admin report.
#include "online/FeedbackForm.h"

#include "dialogs/MessageBox.h"
#include "dialogs/MessageBoxManager.h"
#include "online/FeedbackUI.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"

#include "platform/cloud/CloudFixture.h"

#include <optional>

namespace wd::test {

// Sends feedback to the fixture's running server, first through the static FeedbackForm call and
// then through the panel a player would use. Both routes answer later, so the tests step the
// driver until a result or a message box turns up, with a limit of 20 seconds. What the server
// stored is read back through the admin report, so those reads come before the server is stopped.
// The stop comes late in each test and stands for a lost connection.
class FeedbackFormTest : public CloudFixture {
protected:
    // Turns the callback into a return value. An answer given inside Send skips the loop;
    // otherwise frames are stepped until one arrives. After a timeout the test is marked failed,
    // and a Failed result with an empty message is returned so that callers can still read its
    // fields.
    FeedbackForm::Result send(const std::string& email, const std::string& notes) {
        std::optional<FeedbackForm::Result> result;
        FeedbackForm::Send(email, notes, [&](const FeedbackForm::Result& r) { result = r; });
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!result && std::chrono::steady_clock::now() < until) {
            driver_.step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        EXPECT_TRUE(result) << "no answer";
        return result.value_or(FeedbackForm::Result{FeedbackForm::Outcome::Failed, ""});
    }
};

TEST(FeedbackEmailTest, AddressesNeedOneAtSignAndADottedDomainInAscii) {
    // The accepted rows include names and domains outside ASCII, a plus sign and several dots. The
    // refused ones have inner white space, a second at sign, a domain without a dot, an empty part
    // on either side of a dot or before the at sign, or a bare "xn--", the prefix of an encoded
    // international label with nothing encoded behind it.
    const struct {
        const char* email;
        bool valid;
    } cases[] = {{"ana@example.org", true},
                 {"Ana.B+games@mail.example.co.uk", true},
                 {"jörg@bücher.de", true},
                 {"ana@例え.テスト", true},
                 {"", false},
                 {"   ", false},
                 {"ana @example.org", false},
                 {"ana@exa mple.org", false},
                 {"ana@@example.org", false},
                 {"ana@b@example.org", false},
                 {"ana@example", false},
                 {"ana@.org", false},
                 {"ana@example.", false},
                 {"@example.org", false},
                 {"ana@xn--.org", false},
                 {"ana@exa\tmple.org", false}};
    for (const auto& c : cases) EXPECT_EQ(FeedbackForm::IsValidEmail(c.email), c.valid) << c.email;
}

TEST_F(FeedbackFormTest, ThanksOnlyOnceTheServerTookItAndTheOperatorReadsItBack) {
    EXPECT_EQ(send("ana@example", "Hi").message, "Email invalid");
    // Spaces, a line break and a tab count as no text, although the string itself is not empty.
    EXPECT_EQ(send("ana@example.org", " \n\t ").message, "Notes field is empty!");

    FeedbackForm::Result sent = send("ana@example.org", "More saws, please.");
    EXPECT_EQ(sent.outcome, FeedbackForm::Outcome::Sent);
    EXPECT_EQ(sent.message, "Thanks! Your feedback helped us improve my app!\n Vorel Game Studio");
    const nlohmann::json feedback = adminGet("/v1/admin/analytics")["feedback"];
    // Exactly one entry also shows that the two calls refused above stored nothing. It is an
    // ASSERT because the lines below index the first entry.
    ASSERT_EQ(feedback.size(), 1u);
    EXPECT_EQ(feedback[0]["Email"], "ana@example.org");
    EXPECT_EQ(feedback[0]["Notes"], "More saws, please.");
    EXPECT_TRUE(feedback[0]["Time"].contains("$timestamp"));

    // A message the server refuses (too long) and a server that is gone both say so.
    FeedbackForm::Result refused = send("ana@example.org", std::string(9000, 'x'));
    // The server is still up here, so this failure is its refusal; the next one comes from having
    // no server at all.
    EXPECT_EQ(refused.outcome, FeedbackForm::Outcome::Failed);
    stopServer();
    FeedbackForm::Result offline = send("ana@example.org", "Still there?");
    EXPECT_EQ(offline.outcome, FeedbackForm::Outcome::Failed);
    EXPECT_EQ(offline.message.find("Thanks"), std::string::npos) << offline.message;
}

// The panel: it closes with the thank-you once the server stored the message; a failed send
// leaves it open with the text typed, under the message saying why.
TEST_F(FeedbackFormTest, ThePanelClosesOnlyOnceTheMessageWasStored) {
    MessageBoxManager::Ensure();
    // Waits for a message box rather than a callback, so a box left open by an earlier call would
    // end the wait at once. That is why each call reads the text, presses OK and moves the clock
    // on a second before it returns.
    auto sendFromPanel = [&](const std::string& email, const std::string& notes) {
        FeedbackUI* panel = FeedbackUI::Show();
        panel->inputEmail->setValue(email);
        panel->inputNotes->setValue(notes);
        panel->btnSend->clicked.invoke();
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!MessageBoxManager::IsShowing() && std::chrono::steady_clock::now() < until) {
            driver_.step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        EXPECT_TRUE(MessageBoxManager::IsShowing());
        const std::string text = MessageBoxManager::TopBox()->lblTextField->text();
        MessageBoxManager::TopBox()->ClickOk();
        driver_.advanceSeconds(1);
        return text;
    };
    EXPECT_EQ(sendFromPanel("ana@example.org", "Ramps, please."), FeedbackForm::kThanks);
    EXPECT_EQ(FeedbackUI::current(), nullptr) << "the panel closed with the thank-you";
    EXPECT_EQ(adminGet("/v1/admin/analytics")["feedback"][0]["Notes"], "Ramps, please.");

    EXPECT_EQ(sendFromPanel("ana@example", "Typed with care"), "Email invalid");
    stopServer();
    EXPECT_NE(sendFromPanel("ana@example.org", "Typed with care").find("not sent"), std::string::npos);
    ASSERT_NE(FeedbackUI::current(), nullptr) << "a failed send keeps the panel";
    EXPECT_EQ(FeedbackUI::current()->inputNotes->value(), "Typed with care");
    // The button must be usable again after the failure, or the kept text could not be sent a
    // second time.
    EXPECT_TRUE(FeedbackUI::current()->btnSend->interactable());
    FeedbackUI::current()->ClickCancel();
    // The panel is only expected to be gone after a further frame, not within ClickCancel itself.
    driver_.step();
    EXPECT_EQ(FeedbackUI::current(), nullptr);
}

} // namespace wd::test
