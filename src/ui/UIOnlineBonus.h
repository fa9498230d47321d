#pragma once
#include "platform/core/Object.h"
#include "ui/GameUI.h"
#include "ui/Screen.h"

namespace wd {
class Button;
class Label;
class Transform;
} // namespace wd

// The timed play bonus: the time left until the next gift (counted down every 0.1 s), its
// amount once it is ready, Collect and a rewarded advertisement that doubles it.
class UIOnlineBonus : public GameUI {
public:
    wd::Ref<wd::Label> lbTime, lbAmount;
    wd::Ref<wd::Button> buttonCollectNormal, buttonCollectADS;

    static UIOnlineBonus* build(wd::Transform* parent);
    void Refresh();
    void CollectNormal();
    void CollectDouble();

    void SShow() override;
    void update() override;

private:
    void paid(int64_t amount);
    double nextTick_ = 0;
};

// The timed play bonus on the menu's stack.
class OnlineBonusScreen : public Screen {
public:
    static constexpr const char* kPanel = "UIOnlineBonus";
    OnlineBonusScreen() : Screen(kPanel) {}
};
