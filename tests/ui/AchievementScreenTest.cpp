/*
 * Follows achievement goals from progress to payment: the tests feed GameFlowData, watch the
 * menu's badge count the rewards waiting, then collect them on the list. Progress is stored before
 * the menu opens, and the goals are reached before the list is shown. Coins are compared with one
 * balance read before the first reward, so an extra payment anywhere along the way shows up in a
 * later sum.
 */
#include "MenuFixture.h"

#include "core/AchievementService.h"
#include "core/GameFlowData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/UISprite.h"
#include "progression/PlayerPersistentData.h"
#include "ui/AchievementItem.h"
#include "ui/MenuController.h"
#include "ui/ScreenStack.h"
#include "ui/UIAchievement.h"

using wdtest::MenuFixture;

namespace {

class AchievementScreenTest : public MenuFixture {
protected:
    UIAchievement& list() { return *ScreenStack::gInstance()->panelAs<UIAchievement>(AchievementScreen::kPanel); }
    AchievementItem& tile(const std::string& key) {
        // Empty entries are passed over; an unknown key throws with its name, as a reference
        // cannot stand for "not found".
        for (auto& item : list().items)
            if (item && item->achievement.prepKey == key) return *item;
        throw std::runtime_error("no tile " + key);
    }
    wd::GameObject* badge() { return MenuController::Instance()->achievementBadge.get(); }
    std::string badgeCount() { return MenuController::Instance()->achievementBadgeLabel->text(); }
};

} // namespace

TEST_F(AchievementScreenTest, ARunThatReachesAGoalRaisesTheBadgeAndCollectingPaysAndLowersIt) {
    // One dismount is stored already, so the single one added below makes 1 + 1 = 2 and reaches
    // the first goal.
    wd::Prefs::setString("ACHIE_completedismount_CurrentAmount", "1");
    open(scenes::kMenu);
    ASSERT_EQ(list().items.size(), GameFlowData::gInstance()->achievementPool.size());
    EXPECT_FALSE(badge()->activeSelf());
    // A run finishes while the menu's objects exist (as a run's results feed the same service).
    GameFlowData::gInstance()->UpdateAchievement(ACHIEVEMENT_ID::COMPLETEDISMOUNT, 1);
    GameFlowData::gInstance()->UpdateAchievement(ACHIEVEMENT_ID::DOFLIPS, 5);
    EXPECT_TRUE(badge()->activeSelf());
    EXPECT_EQ(badgeCount(), "2");

    ASSERT_TRUE(driver->click("Achievement"));
    frames->step(30);
    EXPECT_EQ(ScreenStack::gInstance()->topName(), AchievementScreen::kPanel);
    AchievementItem& runs = tile("ACHIE_completedismount");
    EXPECT_EQ(runs.descriptionLabel->text(), "Complete 2 dismounts");
    EXPECT_EQ(runs.buttonLabel->text(), "Collect");
    EXPECT_FLOAT_EQ(runs.progressBar->value(), 1);
    EXPECT_EQ(tile("ACHIE_scorepoints").buttonLabel->text(), "0/20000");
    EXPECT_FALSE(tile("ACHIE_scorepoints").button->interactable());

    const int64_t before = PlayerPersistentData::gInstance()->Coin();
    ASSERT_TRUE(driver->click("Collect ACHIE_completedismount"));
    frames->step(2);
    EXPECT_EQ(PlayerPersistentData::gInstance()->Coin(), before + 100);
    // Collecting keeps the progress and raises the goal: the 2 dismounts done now count toward 4,
    // so the same tile goes from payable back to disabled.
    EXPECT_EQ(runs.descriptionLabel->text(), "Complete 4 dismounts");
    EXPECT_EQ(runs.buttonLabel->text(), "2/4");
    EXPECT_EQ(runs.prizeLabel->text(), "130");
    EXPECT_FALSE(runs.button->interactable());
    EXPECT_EQ(badgeCount(), "1");
    // A second tap on the disabled button pays nothing.
    driver->click("Collect ACHIE_completedismount");
    frames->step(2);
    EXPECT_EQ(PlayerPersistentData::gInstance()->Coin(), before + 100);

    // Further down the list: the keys bring its button into view.
    wd::KeyboardNavigation::focus(tile("ACHIE_doflips").button.get());
    frames->step(2);
    ASSERT_TRUE(driver->click("Collect ACHIE_doflips"));
    frames->step(2);
    EXPECT_FALSE(badge()->activeSelf());
    // The two rewards of 100 make 200; the tap on the disabled button added nothing.
    EXPECT_EQ(PlayerPersistentData::gInstance()->Coin(), before + 200);
}
