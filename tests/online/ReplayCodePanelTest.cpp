// The share-code panel against the real cloud server: sharing shows the code (or why not), and a
// typed code opens the replay into the player's list, the panel staying open with the reason
// when the code is wrong.
#include "online/ReplayCodePanel.h"

#include "online/ReplayShare.h"
#include "platform/base/DataFolder.h"
#include "platform/cloud/CloudFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "replay/ReplayManager.h"

namespace wd::test {

using nlohmann::json;

class ReplayCodePanelTest : public CloudFixture {
protected:
    void SetUp() override {
        CloudFixture::SetUp();
        std::filesystem::create_directories(path("data"));
        DataFolder::set(path("data"));
        get(Cloud::database().add("user", json{{"PlayerName", "Panel"}, {"CountryFlagId", "in"}}));
    }
    // Steps frames until the panel has its answer, for at most 20 s. The check against current()
    // comes first because a panel that succeeds closes itself, and its pointer must not be
    // followed after that.
    void settle(ReplayCodePanel* panel) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (ReplayCodePanel::current() == panel && panel->isWaiting() && std::chrono::steady_clock::now() < until) {
            driver_.step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // One more frame after the answer, so that what the panel left for the next frame is done
        // before the test looks.
        driver_.step();
    }
    // About the smallest replay worth sharing: one curve with two keys, value 1 at 0 s and 3 at
    // 0.5 s, and no events.
    static Replay oneCurve() {
        Replay r;
        ReplayCurve c;
        c.GameObjectPath = "Level/Doll";
        c.PropertyName = "localPosition.y";
        c.Keys = {{0, 1}, {0.5f, 3}};
        r.Curves.push_back(std::move(c));
        return r;
    }
};

TEST_F(ReplayCodePanelTest, SharingShowsTheCodeThatOpensTheReplayElsewhere) {
    ASSERT_TRUE(ReplayManager::SaveReplay("Flip", oneCurve(), nullptr));
    ReplayCodePanel* sharing = ReplayCodePanel::ShowShare("Flip");
    // Read before any frame has run, so the panel must show this as soon as it opens.
    EXPECT_EQ(sharing->lblStatus->text(), "Sharing...");
    settle(sharing);
    std::string code = sharing->code();
    // Stops here if sharing failed and shows the panel's reason. An empty code would make the
    // substr(4) below throw.
    ASSERT_TRUE(ReplayShare::NormaliseCode(code)) << sharing->lblStatus->text();
    // The label shows the code in two groups of four, so ABCDEFGH would read "ABCD EFGH".
    EXPECT_EQ(sharing->lblCode->text(), code.substr(0, 4) + " " + code.substr(4));
    sharing->ClickClose();
    driver_.step();
    EXPECT_EQ(ReplayCodePanel::current(), nullptr);

    std::vector<std::string> opened;
    ReplayCodePanel* opening = ReplayCodePanel::ShowOpen([&](const std::string& name) { opened.push_back(name); });
    struct Case {
        std::string typed, status;
    };
    // The first is too short to be a code. The second has the right form but nothing is shared
    // under it, and the reason names it without the typed space.
    const Case refused[] = {
        {"ABC", "A code is eight letters and digits."},
        {"WWWW WWWW", "Not opened: No replay is shared under the code WWWWWWWW"},
    };
    for (const Case& c : refused) {
        opening->inputCode->setValue(c.typed);
        // Goes through the button's own event, the way a player's click does.
        opening->btnOpen->clicked.invoke();
        settle(opening);
        // The panel must still be there, as the next lines and the next case use the same pointer.
        ASSERT_EQ(ReplayCodePanel::current(), opening) << c.typed;
        EXPECT_NE(opening->lblStatus->text().find(c.status), std::string::npos) << opening->lblStatus->text();
        // The button has to work again after a refusal, or the player could not correct the code.
        EXPECT_TRUE(opening->btnOpen->interactable());
    }
    EXPECT_TRUE(opened.empty());

    // Typed with the space, the way the sharing panel shows it, so a player can copy what they
    // see.
    opening->inputCode->setValue(ReplayCodePanel::Spaced(code));
    opening->btnOpen->clicked.invoke();
    settle(opening);
    EXPECT_EQ(ReplayCodePanel::current(), nullptr);
    // The callback ran once, with the name derived from the code. Asserted because element 0 is
    // read next.
    ASSERT_EQ(opened, std::vector<std::string>{ReplayShare::DefaultName(code)});
    EXPECT_TRUE(ReplayManager::LoadReplay(opened[0]).has_value());
}

TEST_F(ReplayCodePanelTest, AReplayThatCannotBeSharedSaysWhy) {
    // Nothing was saved under this name, so sharing fails: the reason goes to the status and both
    // the code and its label stay empty.
    ReplayCodePanel* sharing = ReplayCodePanel::ShowShare("Gone");
    settle(sharing);
    EXPECT_TRUE(sharing->code().empty());
    EXPECT_NE(sharing->lblStatus->text().find("Not shared: There is no replay called Gone"), std::string::npos)
        << sharing->lblStatus->text();
    EXPECT_EQ(sharing->lblCode->text(), "");
}

} // namespace wd::test
