#pragma once
#include "core/LevelTemplate.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>

class GridRewardItem;

namespace wd {
class Button;
class Label;
class UISprite;
class Transform;
} // namespace wd

// One built-in level in the level list: its picture (a plain themed tile when it has none), name,
// best score, coins left to collect, and either the play look or the lock with its price; below,
// the play-to-unlock tiles of the items the level grants. An owned level shows its level bonus and
// plays at a tap; a locked one is bought at a tap when the balance allows, and while it does not,
// a rewarded advertisement lets the player try the level once.
class LevelCard : public wd::Component {
public:
    static constexpr float kWidth = 580, kHeight = 150;
    static constexpr int kRewardedTrialsPerDay = 15;

    std::shared_ptr<LevelTemplate> level;
    wd::Ref<wd::Button> button;
    wd::Ref<wd::Label> lblName, lblBest, lblCoins, lblPrice, lblBonus;
    wd::Ref<wd::GameObject> lockGroup, playGroup;
    wd::Ref<wd::Button> btnTrial;
    wd::Ref<GridRewardItem> rewardRow;
    wd::Ref<wd::UISprite> priceSprite;

    // Builds a card for `level` under `parent`.
    static LevelCard* create(wd::Transform* parent, std::shared_ptr<LevelTemplate> level);
    // The level's overview picture (its template's `picture`, under assets/); empty when it has
    // none or the file is missing.
    static std::string picturePath(const LevelTemplate& level);

    bool owned() const;
    std::string itemString() const { return "LEVEL" + std::to_string(level ? level->levelID : 0); }
    // Coins the player can still collect in the level (its total minus those collected).
    int coinsLeft() const;
    // The level bonus in percent (rounded), from the player's total score on the level.
    int levelBonusPercent() const;
    // Trials watched today, kept per calendar day under "RewardedLevelPlayToday".
    static int RewardedLevelPlayToday();

    // Re-reads ownership, balance and progress.
    void CheckState();
    void Click();
    // Asks for a rewarded advertisement; once watched, the level loads as a free trial.
    void WatchAdTrial();

    void start() override;
    void onDestroy() override;

private:
    uint64_t coinListener_ = 0, unlockListener_ = 0;
    bool listening_ = false;
};
