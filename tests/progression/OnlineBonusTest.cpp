// The timed play bonus: ready after 300 s of real time, paid once through the wallet (twice over
// after an advertisement), then a new wait with a new amount.
#include "progression/OnlineBonusController.h"

#include "progression/ProfileFixture.h"

#include <set>

namespace wdtest {

class OnlineBonusTest : public ProfileFixture {
protected:
    OnlineBonusTest() { bonus = OnlineBonusController::Ensure(); }
    OnlineBonusController* bonus = nullptr;
};

TEST_F(OnlineBonusTest, AGiftEveryFiveMinutesPaidOnceWithANewAmountEachTime) {
    bonus->Restart(100);
    const struct {
        double now;
        bool ready;
        const char* shown;
    } waits[] = {{100, false, "05:00"}, {160.5, false, "04:00"}, {399.9, false, "00:01"}, {400, true, "Reward is READY!"}};
    // The wait runs from 100 to 400. The time left is shown rounded up to whole seconds: at 160.5
    // there are 239.5 left, shown as 04:00, and at 399.9 the last tenth still shows 00:01.
    for (const auto& w : waits) {
        EXPECT_EQ(bonus->canGetReward(w.now), w.ready) << w.now;
        EXPECT_EQ(OnlineBonusController::FormatTimeLeft(bonus->GetTimeLeft(w.now)), w.shown) << w.now;
    }
    EXPECT_EQ(bonus->Collect(*profile, 399, 1, "online_reward"), 0) << "not before the wait is over";
    // Read before collecting, because a payment draws the next amount into the same field.
    const int64_t gift = bonus->nextReward;
    EXPECT_EQ(bonus->Collect(*profile, 400, 2, "online_reward_x2"), 2 * gift);
    EXPECT_EQ(profile->Coin(), 2 * gift);
    EXPECT_EQ(bonus->Collect(*profile, 400, 1, "online_reward"), 0) << "one gift, one payment";
    // The new wait starts from the time passed to Collect, so the full 300 seconds are left at
    // 400.
    EXPECT_EQ(bonus->GetTimeLeft(400), 300.0f);
    std::set<int> amounts;
    for (int i = 0; i < 200; ++i) {
        // Restart draws an amount from 1000 to 4999.
        bonus->Restart(0);
        EXPECT_GE(bonus->nextReward, 1000);
        EXPECT_LE(bonus->nextReward, 4999);
        amounts.insert(bonus->nextReward);
    }
    EXPECT_GT(amounts.size(), 100u) << "drawn afresh each time";
}

} // namespace wdtest
