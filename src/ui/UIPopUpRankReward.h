#pragma once
#include "leaderboard/LBRankData.h"
#include "platform/core/Component.h"

#include <functional>

namespace wd {
class Button;
class Label;
class Transform;
} // namespace wd

// The pop-up of one rank prize of the last season: the level, the board, the position, the score
// and the prize, with Collect and, after a watched advertisement, Collect double; once collected it
// says so. The prize is paid only when the server confirmed this claim took it.
class UIPopUpRankReward : public wd::Component {
public:
    LBRankLevelData data;
    LeaderBoardScoreType type = LeaderBoardScoreType::TopScore;
    int32_t prize = 0;
    wd::Label* lbLevel = nullptr;
    wd::Label* lbBoard = nullptr;
    wd::Label* lbTop = nullptr;
    wd::Label* lbScore = nullptr;
    wd::Label* lbPrize = nullptr;
    wd::Label* lbNote = nullptr;
    wd::Button* btnCollect = nullptr;
    wd::Button* btnCollectAds = nullptr;
    wd::Ref<wd::GameObject> groupNotCollected, groupCollected;
    std::function<void()> onCollectGift;

    static UIPopUpRankReward* build(wd::Transform* parent);
    void Set(const LBRankLevelData& rank, LeaderBoardScoreType board);
    void Show();
    void ClickCollect();
    void ClickCollectADS();
    void ClickClose();

private:
    void collect(bool isDouble);
    void refreshGroups();
    void setWaiting(bool waiting);
};
