#pragma once
#include "leaderboard/LeaderBoardManager.h"
#include "platform/core/Object.h"
#include "ui/GameUI.h"
#include "ui/Screen.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wd {
class Button;
class Label;
class Transform;
class UISprite;
} // namespace wd

class UIPopUpRankReward;

// One row of a board on the screen: position badge, flag, name and score.
struct UILeaderboardPlayerItem {
    wd::Ref<wd::GameObject> row;
    wd::UISprite* back = nullptr;
    bool isMyRow = false; // the player's own row under the list, always in the player's colour
    wd::Label* position = nullptr;
    wd::UISprite* badge = nullptr;
    wd::Label* flag = nullptr; // the flag's code, under its picture
    wd::Ref<wd::GameObject> flagPicture;
    wd::Label* name = nullptr;
    wd::Label* score = nullptr;
    wd::Ref<wd::GameObject> watch;
    LBScoreData data;

    // Shows `data` at position `top` ("1", "14", "1k+"...); the name and flag follow when the
    // player's profile has been read.
    void Set(const std::string& top, const LBScoreData& data, bool isMe);
    void Hide();
};

// A built-in level's tile in the list: its name, whether it is selected, and the gift of a rank
// prize of the last season on the board shown (faded once collected).
struct UILeaderboardLevelItem {
    std::string levelName;
    wd::Ref<wd::GameObject> tile;
    wd::UISprite* back = nullptr;
    wd::Ref<wd::GameObject> gift;
    wd::UISprite* giftBox = nullptr;
    void UpdateGift(LeaderBoardScoreType type);
    void SetSelected(const std::string& selected);
};

// The leaderboards of the menu: the built-in levels on the left, the first ten of the selected
// level's top-score or total-score board (or the five above and below the player) with names and
// flags, the player's own row and place, the season's countdown, the gifts and dots of the last
// season's prizes waiting, and the player's past seasons. While the season closes the boards say so
// and when they open again.
class UILeaderboard : public GameUI {
public:
    static constexpr int MaxList = 10;
    static constexpr int kAround = 5;
    static constexpr const char* ShowFirstTimeKey = "LeaderBoardShowFirstTime";
    enum class View { TopTen, AroundMe, History };

    // A shared replay of a board's best run, when something can play it: the top row's Watch
    // button appears once this is set and answers true for the entry.
    static inline std::function<bool(const std::string& level, LeaderBoardScoreType type, const LBScoreData& entry)> watchReplay;

    std::string currentSelectLevel = "Double Stairs";
    LeaderBoardScoreType currentType = LeaderBoardScoreType::TopScore;
    View currentView = View::TopTen;
    std::vector<UILeaderboardLevelItem> createdLevels;
    std::array<UILeaderboardPlayerItem, 2 * kAround + 1> rows;
    UILeaderboardPlayerItem myRow;
    wd::Label* countdown = nullptr;
    wd::Label* status = nullptr;
    wd::Label* boardTitle = nullptr;
    wd::Ref<wd::GameObject> listGroup, historyGroup, lockedGroup;
    wd::Label* lockedText = nullptr;
    wd::Label* historyText = nullptr;
    wd::Button* btnTopScore = nullptr;
    wd::Button* btnTotalScore = nullptr;
    wd::Button* btnTopTen = nullptr;
    wd::Button* btnAroundMe = nullptr;
    wd::Button* btnHistory = nullptr;
    wd::Ref<wd::GameObject> notiTopScore, notiTotalScore;
    UIPopUpRankReward* rewardPopup = nullptr;
    wd::Ref<wd::GameObject> infoPopup;

    static UILeaderboard* build(wd::Transform* parent);
    void SShow() override;
    void HHide() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void ClickTopScore();
    void ClickTotalScore();
    void ClickView(View view);
    void ClickLevel(const std::string& levelName);
    void ClickGift(const std::string& levelName);
    // Refreshes the gifts of the tiles and the board dots.
    void RefreshDots();
    // The countdown's text at `now` (Unix seconds).
    static std::string CountdownText(int64_t now);
    // The lock's text at `now`: why the boards are closed and when they open.
    static std::string LockedText(int64_t now);

private:
    void UpdateLists();
    void showList(const std::vector<LBScoreData>& top, const LeaderBoardManager::Standing& standing);
    void showHistory(const std::vector<LeaderBoardManager::SeasonHistory>& seasons);
    void setButtonLooks();
    int request_ = 0;
    int64_t lastSecond_ = -1;
    uint64_t rankListener_ = 0;
};

// The leaderboards on the menu's stack; the boards come from the network.
class LeaderboardScreen : public Screen {
public:
    static constexpr const char* kPanel = "UILeaderboard";
    LeaderboardScreen() : Screen(kPanel) {}
    bool needsConnection() const override { return true; }
};
