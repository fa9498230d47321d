#pragma once
#include "platform/core/Object.h"
#include "progression/SpinWheel.h"
#include "ui/GameUI.h"
#include "ui/Screen.h"

#include <memory>
#include <string>
#include <vector>

namespace wd {
class AudioClip;
class AudioSource;
class Button;
class GameObject;
class Label;
class Transform;
class UISprite;
} // namespace wd

// The prize wheel: eight slots of coins and items that turn under a fixed pointer and stop on the
// prize they pay, ticking as each slot passes. A spin costs a held spin (one comes with each new
// day), or is free every rewardDuration seconds, or comes with a rewarded advertisement.
class UISpin : public GameUI {
public:
    SpinWheel wheel;
    wd::Ref<wd::GameObject> wheelObject;       // turns about its centre
    std::vector<wd::Ref<wd::UISprite>> lights; // one a slot on the rim
    std::vector<wd::Ref<wd::Label>> prizeLabels;
    wd::Ref<wd::Label> spinsLabel, readyLabel, timeLabel;
    wd::Ref<wd::Button> spinButton, freeButton, adButton;
    wd::Ref<wd::GameObject> prizePopup;
    wd::Ref<wd::Label> prizeTitle, prizeLabel;
    wd::Ref<wd::AudioSource> audio;
    std::shared_ptr<wd::AudioClip> tickClip, prizeClip;
    std::string lastPrize; // what the last spin paid, as the popup says it

    static UISpin* build(wd::Transform* parent);
    // The text a slot shows on the wheel.
    static std::string SlotText(int amount);

    void SpinNormal();
    void FreeSpinNow();
    void WatchVideoFreeSpin();
    void TakePrize(int slot);
    void HidePanelPrize();
    void ClickBack();
    // The labels and buttons as the spins held, the free-spin clock and a running spin say.
    void Refresh();

    void SShow() override;
    void update() override;

private:
    void spinStarted();
    void focusAWayToSpin();
    void showAngle();
    double nextCountdownAt_ = 0;
    int tickedSlot_ = -1;
};

// The spin wheel on the menu's stack.
class SpinScreen : public Screen {
public:
    static constexpr const char* kPanel = "UISpin";
    SpinScreen() : Screen(kPanel) {}
    // Esc or B closes the prize first; a turning wheel keeps the screen.
    bool back(GameUI& panel) override;
};
