/*
 * Feeds run results into unlock missions and checks which runs count, what is stored and when the
 * reward is handed over. One mission is taken from its first run to completion; copies of it then
 * vary the mission type and the kind of reward.
 */
#include "GameFixture.h"
#include "core/UnlockMission.h"
#include "progression/PlayerPersistentData.h"

using namespace wdtest;

namespace {
class UnlockMissionTest : public GameFixture {};
} // namespace

TEST_F(UnlockMissionTest, QualifyingRunsCountUntilTheRewardIsOwned) {
    content::bootGame(catalogue);
    UnlockMission mission;
    mission.missionType = MissionType::Score;
    mission.amount = 5000;
    mission.requireTime = 2;
    mission.unlockType = SHOP_TYPE::VEHICLE;
    mission.unlockSID = 3;
    // Collects ids rather than a count, so both a repeat and a wrong item would show.
    std::vector<int> completed;
    mission.OnCompleteUnlockMission.add([&](SHOP_TYPE, int32_t id) { completed.push_back(id); });
    EXPECT_EQ(mission.prefKey(), "UnlockMission:VEHICLE:3");
    EXPECT_EQ(mission.itemString(), "VEHICLE3");
    mission.AddUnlock(5000, true);
    EXPECT_EQ(mission.count(), 0) << "exactly the amount does not count";
    mission.AddUnlock(5001, false);
    EXPECT_EQ(mission.count(), 1);
    EXPECT_FALSE(mission.hasItemUnlocked());
    EXPECT_EQ(mission.ToString(), "Score more than 5000 points 2 times (1/2)");
    // The second run above 5000 meets requireTime, so this one call completes the mission, unlocks
    // the item and raises the event.
    mission.AddUnlock(9000, false);
    EXPECT_TRUE(mission.doneMission());
    EXPECT_TRUE(mission.hasItemUnlocked());
    EXPECT_EQ(completed, (std::vector<int>{3}));

    UnlockMission withVehicle = mission;
    withVehicle.missionType = MissionType::ScoreWithVehicle;
    // The reward id is part of the preference key, so the copy counts from 0 although the original
    // is done.
    withVehicle.unlockSID = 4;
    withVehicle.AddUnlock(9000, false);
    EXPECT_EQ(withVehicle.count(), 0) << "needs a vehicle";
    withVehicle.AddUnlock(9000, true);
    EXPECT_EQ(withVehicle.count(), 1);
    // Left without any settings, a mission has no text to build.
    UnlockMission none;
    EXPECT_EQ(none.ToString(), "No Data");
    UnlockMission coins = mission;
    coins.unlockType = SHOP_TYPE::COIN;
    EXPECT_FALSE(coins.hasItemUnlocked()) << "coin rewards are never owned";
}
