// The feedback form checks what was typed, sends it to the "feedback" collection and thanks the
// player only once the server took it; the operator reads it back with the admin report.
#include "online/FeedbackForm.h"

#include "platform/cloud/CloudFixture.h"

#include <optional>

namespace wd::test {

class FeedbackFormTest : public CloudFixture {
protected:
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
    const struct {
        const char* email;
        bool valid;
    } cases[] = {{"ana@example.org", true},      {"Ana.B+games@mail.example.co.uk", true},
                 {"jörg@bücher.de", true},       {"ana@例え.テスト", true},
                 {"", false},                    {"   ", false},
                 {"ana @example.org", false},    {"ana@exa mple.org", false},
                 {"ana@@example.org", false},    {"ana@b@example.org", false},
                 {"ana@example", false},         {"ana@.org", false},
                 {"ana@example.", false},        {"@example.org", false},
                 {"ana@xn--.org", false},        {"ana@exa\tmple.org", false}};
    for (const auto& c : cases) EXPECT_EQ(FeedbackForm::IsValidEmail(c.email), c.valid) << c.email;
}

TEST_F(FeedbackFormTest, ThanksOnlyOnceTheServerTookItAndTheOperatorReadsItBack) {
    EXPECT_EQ(send("ana@example", "Hi").message, "Email invalid");
    EXPECT_EQ(send("ana@example.org", " \n\t ").message, "Notes field is empty!");

    FeedbackForm::Result sent = send("ana@example.org", "More saws, please.");
    EXPECT_EQ(sent.outcome, FeedbackForm::Outcome::Sent);
    EXPECT_EQ(sent.message, "Thanks! Your feedback helped us improve my app!\n Vorel Game Studio");
    const nlohmann::json feedback = adminGet("/v1/admin/analytics")["feedback"];
    ASSERT_EQ(feedback.size(), 1u);
    EXPECT_EQ(feedback[0]["Email"], "ana@example.org");
    EXPECT_EQ(feedback[0]["Notes"], "More saws, please.");
    EXPECT_TRUE(feedback[0]["Time"].contains("$timestamp"));

    // A message the server refuses (too long) and a server that is gone both say so.
    FeedbackForm::Result refused = send("ana@example.org", std::string(9000, 'x'));
    EXPECT_EQ(refused.outcome, FeedbackForm::Outcome::Failed);
    stopServer();
    FeedbackForm::Result offline = send("ana@example.org", "Still there?");
    EXPECT_EQ(offline.outcome, FeedbackForm::Outcome::Failed);
    EXPECT_EQ(offline.message.find("Thanks"), std::string::npos) << offline.message;
}

} // namespace wd::test
