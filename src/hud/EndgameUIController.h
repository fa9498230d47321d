#pragma once
#include "hud/EndgameCoins.h"
#include "core/GameTypes.h"
#include "core/UnlockableByPlayShopItem.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class BonusProgressUI;
class GameController;
struct LeaderBoardEntry;
struct ScoreSubmission;
namespace wd {
class Button;
class Label;
class Transform;
class UISprite;
} // namespace wd

// The results of a run: the score by kind, the best score, the coins with their bonuses (paid on
// built-in levels only), the five-times offer, the level's top three, and the buttons that lead
// on (try again, levels, edit level, online levels, unlock the level, one more trial).
class EndgameUIController : public wd::Component {
public:
    // The panel under `parent`, hidden until show().
    static EndgameUIController* create(wd::Transform* parent, GameController* gc);

    float coinExchangeRate = 0.03f;
    float timeRun = 0.15f;

    wd::Ref<GameController> gc;
    int32_t coinEarnedAmount = 0;
    PlayMode currentPlayMode = PlayMode::Normal;
    EndgameCoins coins;

    // The eleven value labels: damage, air, flip, bone, vehicle, dismember, base, level, vehicle
    // and doll bonus coins, total coins.
    std::array<wd::Label*, 11> values{};
    std::array<wd::Label*, 4> descriptions{}; // base, level, vehicle, doll
    wd::Label* lbScore = nullptr;
    wd::Label* lbBest = nullptr;
    wd::Label* lbPrice = nullptr;
    wd::Label* lbBonusCoins = nullptr;
    wd::Label* lbBoardStatus = nullptr;
    wd::Label* lbMyPosition = nullptr; // the player's row: where this run's score stands on the board
    wd::Label* lbPickedUp = nullptr;   // the coins the run picked up in the level (paid as they landed)
    BonusProgressUI* bonusBar = nullptr;
    std::array<wd::Label*, 3> boardRows{};
    wd::Ref<wd::GameObject> x5Group, boardLoading, boardTop, unlockTile, bonusGroup;
    wd::Label* lbUnlock = nullptr;
    wd::UISprite* unlockFill = nullptr;
    wd::Ref<wd::GameObject> btnReplay, btnMenu, btnEditLevel, btnOnlineList, btnUnlock, btnTryAgain;

    void show(int64_t totalscore, int64_t damagescore, int64_t airscore, int64_t flipscore, int64_t bonescore,
              int64_t vehiclescore, int64_t dismemberscore);
    void X5Coin();
    void UnlockLevel();
    void WatchAdTryOnceMore();
    bool animationRunning() const { return animation_ != 0; }
    bool x5Taken() const { return x5Taken_; }

private:
    wd::Routine animate(std::array<int64_t, 11> target);
    wd::Routine grantLater(UnlockableByPlayShopItem item);
    void showUnlockTile();
    void startBoard();
    void showBoard(bool ok, const std::vector<LeaderBoardEntry>& entries);
    void startMyPosition();
    void showMyPosition(const ScoreSubmission& submission);
    bool levelOwned() const;

    wd::RoutineHandle animation_ = 0;
    bool x5Taken_ = false;
    int shownRuns_ = 0;
    int boardRequest_ = 0;
};
