#pragma once
#include "common/Singleton.h"
#include "core/LevelTemplate.h"
#include "platform/core/Object.h"

#include <functional>
#include <memory>
#include <string>

namespace wd {
class AudioSource;
class GameObject;
class Label;
} // namespace wd

class LevelCard;

// The menu's own settings and shortcuts: starting a level, buying a locked one, the first free
// unlocks, the background music, the achievement badge and the buttons that jump to a screen.
class MenuController : public MonoSingleton<MenuController> {
public:
    // The community page the menu offers to open (a setting of the game).
    static inline std::string communityPageUrl = "https://wreckdoll.example.org/community";
    // Opens an address in the browser; replaceable (tests, machines without one).
    static std::function<bool(const std::string&)> openUrl;

    wd::Ref<wd::AudioSource> bgMusic;
    wd::Ref<wd::GameObject> achievementBadge;
    wd::Ref<wd::Label> achievementBadgeLabel;

    void LoadLevel(const std::shared_ptr<LevelTemplate>& level, bool isFreeTrial);
    // Buys the item at once when the balance allows; `item` re-checks its look after.
    void ShowConfirmUnlock(const std::string& itemString, int32_t price, LevelCard* item);
    void CheckAchiveNotification();
    static void FreeUnlock();
    // Plays the chosen music when sound is on, else stops it.
    void ApplyMusic();

    void ClickLeaderboard();
    void ClickOnline();
    void ClickEditor();
    void ClickPlay();
    void ClickCommunity();
    void ClickFeedback();
    void ClickHalloween();
    void ClickSettingsPanel();

    void start() override;
    void onDestroy() override;

private:
    uint64_t musicListener_ = 0;
    uint64_t achievementListener_ = 0;
    std::string musicName_;
};
