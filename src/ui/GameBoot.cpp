/*
 * Brings up what the scenes share: the content catalogue, the app objects, the managers and the
 * hooks that connect them. The scene builders call ensureGameBooted first, and more than one does,
 * so it has to stand being run again.
 */
#include "ui/GameBoot.h"

#include "content/Catalogue.h"
#include "content/ContentPaths.h"
#include "content/GameplayScene.h"
#include "services/VorelBridge.h"
#include "shop/UnlockShopItemManager.h"
#include "shop/UnlockShopItemUI.h"
#include "dialogs/App.h"
#include "core/AchievementService.h"
#include "core/GameFlowData.h"
#include "dialogs/DialogText.h"
#include "dialogs/LoadingUI.h"
#include "editor/EditorModeData.h"
#include "leaderboard/LeaderBoardManager.h"
#include "dialogs/MessageBoxManager.h"
#include "online/InternetController.h"
#include "platform/core/GameObject.h"
#include "progression/OnlineBonusController.h"
#include "ui/MenuReturn.h"

namespace scenes {

// The catalogue is loaded on the first call, and later calls get the same object, so references to
// it stay good while the game runs.
const content::Catalogue& gameCatalogue() {
    static const content::Catalogue catalogue = content::loadCatalogue(content::assetsDir());
    return catalogue;
}

void ensureGameBooted() {
    content::bootGame(gameCatalogue());
    // The instance check keeps a repeated boot from adding a second App; App2 is guarded the same
    // way.
    if (!App::Instance()) wd::GameObject::create("App")->addComponent<App>();
    if (!App2::Instance()) wd::GameObject::create("App2")->addComponent<App2>();
    VorelBridge::ensure();
    AchievementService::ensure();
    EditorModeData::ensure(content::assetsDir() + "/demo-levels");
    UnlockShopItemManager::ensure();
    UnlockShopItemUI::ensure();
    MessageBoxManager::Ensure();
    LoadingUI::Ensure();
    MenuReturn::Ensure();
    OnlineBonusController::Ensure();
    std::vector<std::string> boards;
    for (const auto& level : gameCatalogue().levels) boards.push_back(level->levelName);
    LeaderBoardManager::ensure(std::move(boards));
    // Message texts are the game's English; the selected language pack may carry them translated.
    dialogs::setTranslator([](const std::string& english) { return GameFlowData::Text(english); });
    InternetController::Instance().showMessage = [](const std::string& text) {
        // The manager is looked up for each message, not captured, so a message that comes while
        // there is none is dropped.
        if (MessageBoxManager* boxes = MessageBoxManager::Instance()) boxes->ShowTextMessage(text);
    };
}

} // namespace scenes
