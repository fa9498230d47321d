#pragma once
#include "platform/core/Object.h"
#include "ui/GameUI.h"
#include "ui/Screen.h"

#include <cstdint>
#include <vector>

namespace wd {
class Button;
class ScrollBar;
class ScrollView;
class Transform;
} // namespace wd

class AchievementItem;

// The achievement list: one tile per achievement of the catalogue, in catalogue order, each with
// its description, prize, progress and collect button. Every change of a count or a step
// refreshes the tiles in place; the keys bring the tile they move to into view.
class UIAchievement : public GameUI {
public:
    wd::Ref<wd::ScrollView> scrollView;
    wd::Ref<wd::ScrollBar> scrollBar;
    std::vector<wd::Ref<AchievementItem>> items;

    // The screen under `parent` (hidden), its tiles built.
    static UIAchievement* build(wd::Transform* parent);
    void Refresh();
    void SShow() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void keepFocusInView();
    wd::Ref<wd::Button> lastFocused_;
    uint64_t changeListener_ = 0;
};

// The achievement list on the menu's stack.
class AchievementScreen : public Screen {
public:
    static constexpr const char* kPanel = "UIAchievement";
    AchievementScreen() : Screen(kPanel) {}
};
