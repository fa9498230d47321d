#pragma once
#include "platform/core/Object.h"
#include "ui/GameUI.h"
#include "ui/Screen.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class HalloweenMission;
struct ItemTemplate;
namespace wd {
class Button;
class Label;
class Transform;
class UISprite;
} // namespace wd

// One mission row: its text (muted once collected), a tick and the collect button.
class HalloweenMissionUI : public wd::Component {
public:
    std::shared_ptr<HalloweenMission> mission; // kept while the row shows it, also past a new day
    wd::Ref<wd::Label> description;
    wd::Ref<wd::Label> tick;
    wd::Ref<wd::Button> collect;

    void SetMission(std::shared_ptr<HalloweenMission> next);
    void ClickCollect();
    void Refresh();
    void onDestroy() override { SetMission(nullptr); }

private:
    uint64_t subscription_ = 0;
};

// One milestone prize: the item's name and picture, its threshold and its state.
class HalloweenMissionPrizeUI : public wd::Component {
public:
    int index = 0;
    wd::Ref<wd::Label> itemName;
    wd::Ref<wd::Label> state; // the threshold, or "Collected"
    wd::Ref<wd::Button> collect;
    wd::Ref<wd::UISprite> badge;
    wd::Ref<wd::UISprite> picture; // the item, drawn from its template
    const ItemTemplate* shownPicture = nullptr;
    bool canReward = false;

    void SetReward(bool reached);
    void ClickCollect();
};

// The seasonal event panel: the EXP bar with its five milestones and prizes, the missions of the
// day and the time left in it (to the end of the UTC day).
class PanelHalloweenUI : public GameUI {
public:
    static constexpr float maxWidthProgressBar = 992;
    std::array<wd::Ref<wd::UISprite>, 5> markers;
    std::array<wd::Ref<HalloweenMissionPrizeUI>, 5> prizes;
    std::vector<wd::Ref<HalloweenMissionUI>> rows;
    wd::Ref<wd::UISprite> bar;
    wd::Ref<wd::Label> expLabel;
    wd::Ref<wd::Label> countdownLabel;
    wd::Ref<wd::Label> dayLabel;
    wd::Ref<wd::Label> title;
    wd::Ref<wd::Label> closedNote; // shown when no event runs
    float targetFill = 0;
    float targetExp = 0;
    float shownExp = 0;
    double lastCountdown = -1e9;
    int32_t shownDay = -1; // a new UTC day while the panel is up fills it again

    static PanelHalloweenUI* build(wd::Transform* parent);
    void SShow() override;
    void update() override;
    void ApplyExp(float total);

private:
    void Show();
    void RefreshCountdown();
    uint64_t expSubscription_ = 0;
    void onDestroy() override;
};

// The seasonal event panel on the menu's stack.
class SeasonalEventScreen : public Screen {
public:
    static constexpr const char* kPanel = "PanelHalloween";
    SeasonalEventScreen() : Screen(kPanel) {}
};
