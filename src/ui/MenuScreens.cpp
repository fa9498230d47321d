/*
 * Fills the screen table by pairing each panel's name with the function that builds it.
 * buildMenu() calls this just before the stack builds from the table, so a new menu screen needs
 * its entry here. It also connects the level editor's items to the upload flow.
 */
#include "ui/ComingSoonScreen.h"
#include "ui/MenuShopUI.h"
#include "ui/PanelHalloweenUI.h"
#include "ui/ScreenTable.h"
#include "ui/UIAchievement.h"
#include "ui/UICustomColor.h"
#include "ui/UIDailyReward.h"
#include "ui/UILeaderboard.h"
#include "ui/UILevelEditorItem.h"
#include "ui/UIMenu.h"
#include "ui/UIOnlineBonus.h"
#include "ui/UIOnlineLevel.h"
#include "ui/UISelectLevel.h"
#include "ui/UISelectLevelEditor.h"
#include "ui/UISpin.h"
#include "ui/UIReplayList.h"
#include "ui/UIStat.h"
#include "ui/UploadLevelFlow.h"

// The menu's screens, one line each: the panel's name and its builder. A screen is opened with
// ScreenStack::open(std::make_unique<ItsScreen>(its arguments)).
void registerMenuScreens(ScreenTable& table) {
    // The builders are only passed along here, not called; no panel exists yet when this function
    // returns.
    table.add(MainMenuScreen::kPanel, UIMenu::build);
    table.add(LevelListScreen::kPanel, UISelectLevel::build);
    table.add(StatsScreen::kPanel, UIStat::build);
    table.add(ReplayListScreen::kPanel, UIReplayList::build);
    table.add(DailyRewardScreen::kPanel, UIDailyReward::build);
    table.add(SpinScreen::kPanel, UISpin::build);
    table.add(AchievementScreen::kPanel, UIAchievement::build);
    table.add(OnlineLevelsScreen::kPanel, UIOnlineLevel::build);
    // The action is a static member, so one assignment serves all items, and building the menu
    // again just sets it anew. Only the map is passed on; the item itself is not needed.
    UILevelEditorItem::uploadAction = [](const std::shared_ptr<EditorMap>& map, UILevelEditorItem&) {
        UploadLevelFlow::Start(map);
    };
    table.add(EditorLevelsScreen::kPanel, UISelectLevelEditor::build);
    table.add(CustomColorScreen::kPanel, UICustomColor::build);
    table.add(OnlineBonusScreen::kPanel, UIOnlineBonus::build);
    table.add(LeaderboardScreen::kPanel, UILeaderboard::build);
    table.add(ShopScreen::kPanel, MenuShopUI::build);
    table.add(SeasonalEventScreen::kPanel, PanelHalloweenUI::build);
}
