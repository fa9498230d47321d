// The rate prompt: every tenth finished run until the player rated or declined for good, always
// with a button to press.
#include "services/RatePrompt.h"

#include "platform/store/PreferenceStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every test gets a fresh preference store in a temporary directory and a link opener that records
// the address and reports success.
class RatePromptTest : public ::testing::Test {
protected:
    RatePromptTest() {
        store = wd::PreferenceStore::open(dir.file("prefs.sqlite"));
        wd::PreferenceStore::setCurrent(store.get());
        // The hook is static and captures this fixture, so the destructor has to clear it; a later
        // call would otherwise reach into a destroyed object.
        RatePrompt::openUrl = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
    }
    ~RatePromptTest() override {
        wd::PreferenceStore::setCurrent(nullptr);
        RatePrompt::openUrl = nullptr;
    }
    // The runs (1-based) after which the prompt showed, of the next `runs`.
    std::vector<int> promptsIn(int runs) {
        std::vector<int> shown;
        for (int run = 1; run <= runs; ++run)
            if (RatePrompt::CheckShowRate() != RatePrompt::Offer::None) shown.push_back(run);
        return shown;
    }
    wdtest::TempDir dir;
    std::unique_ptr<wd::PreferenceStore> store;
    std::vector<std::string> opened;
};

TEST_F(RatePromptTest, ShowsAfterEveryTenthRunUntilRatedOrDeclined) {
    EXPECT_EQ(promptsIn(25), (std::vector<int>{10, 20})) << "Later brings it back ten runs on";
    RatePrompt::NeverRate();
    // The count stands five runs past the last prompt, so without the refusal these thirty runs
    // would prompt at 5, 15 and 25.
    EXPECT_TRUE(promptsIn(30).empty());
    EXPECT_TRUE(opened.empty());
}

TEST_F(RatePromptTest, RatingOpensTheGamesPageAndEndsThePrompts) {
    // Nine runs leave the count one short of a prompt, so the first run after rating would show it
    // if rating did not end the prompts.
    promptsIn(9);
    RatePrompt::RateNormal();
    EXPECT_EQ(opened, std::vector<std::string>{RatePrompt::gamePageUrl});
    EXPECT_TRUE(promptsIn(30).empty());
}

TEST_F(RatePromptTest, EveryRemoteChoiceButTheCoinButtonOffersThePlainOne) {
    const struct {
        int stored;
        RatePrompt::Offer offer;
    } cases[] = {{0, RatePrompt::Offer::RateNormal},
                 {1, RatePrompt::Offer::RateEarnCoin},
                 {2, RatePrompt::Offer::RateNormal},
                 {-1, RatePrompt::Offer::RateNormal}};
    for (const auto& c : cases) {
        wd::Prefs::setInt("RateGameEarnCoin", c.stored);
        // With nine runs counted the next check is the tenth; it is set again for each case
        // because showing a prompt starts a new count.
        wd::Prefs::setInt("PlayCountCheckRate", 9);
        EXPECT_EQ(RatePrompt::CheckShowRate(), c.offer) << c.stored;
    }
}

} // namespace
