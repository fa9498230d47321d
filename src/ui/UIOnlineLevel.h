#pragma once
#include "online/OnlineLevelManager.h"
#include "platform/core/Object.h"
#include "ui/GameUI.h"
#include "ui/Screen.h"

#include <array>
#include <cstdint>

namespace wd {
class Button;
class GameObject;
class InputField;
class Label;
class Transform;
} // namespace wd

class OnlineLevelItemUI;

// The online levels: six tabs (newest, best rated, most played, recent, favourites, mine) and a
// search by name, seven levels a page, up to 99 pages. A page that cannot be had says why and offers Retry; only the
// answer for the tab and page shown now is used.
class UIOnlineLevel : public GameUI {
public:
    static constexpr int kTabs = 6;

    std::array<wd::Ref<OnlineLevelItemUI>, OnlineLevelManager::MAX_LEVEL_IN_GROUP> levelSelectUis;
    std::array<wd::Ref<wd::Button>, kTabs> tabs; // in OnlineLevelSortType order
    wd::Ref<wd::GameObject> levelGroup, loadingGroup, failGroup;
    wd::Ref<wd::Label> lblCurrentPage, lblFail, lblEmpty;
    wd::Ref<wd::Button> btnPrev, btnNext, btnRetry, btnSearch;
    wd::Ref<wd::InputField> inputSearch;
    std::string currentSearch;
    OnlineLevelSortType currentSortType = OnlineLevelSortType::Time;
    OnlineLevelSortPeriod currentSortPeriod = OnlineLevelSortPeriod::AllTime;
    int currentIndex = 0;
    bool canClickArrow = true;

    static UIOnlineLevel* build(wd::Transform* parent);

    void LoadOnlineLevelList();
    void TryLoadOnlineLevelList(int index, OnlineLevelSortType sortType, OnlineLevelSortPeriod period);
    void ClickTab(OnlineLevelSortType type);
    // Lists the levels whose name has words starting with each word typed (a seventh way in).
    void ClickSearch();
    void ClickNext();
    void ClickPrev();
    // What the page shows now: "loading", "levels", "empty" or "failed".
    std::string state() const;

    void SShow() override;

private:
    void showLevels(const OnlineLevelManager::Page& page);
    void showFailure(const std::string& why);
    uint64_t request_ = 0;
    bool loadedOnce_ = false;
};

// The online levels on the menu's stack.
class OnlineLevelsScreen : public Screen {
public:
    static constexpr const char* kPanel = "UIOnlineLevel";
    OnlineLevelsScreen() : Screen(kPanel) {}
    // Without any network the page does not open (the check says why); with a network but no
    // answer from the server, the page itself says so and offers Retry.
    bool needsConnection() const override { return true; }
};
