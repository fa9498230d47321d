#pragma once
#include "core/IPanelMission.h"
#include "platform/core/Component.h"

#include <string>

class UnlockMission;
namespace wd {
class Label;
class GameObject;
} // namespace wd

// The level's unlock mission at the start of a run: what to do, what it pays, and a tick once it is
// done. It slides in and out again 2.5 s later. The IPanelMission provider of the gameplay scene.
class PanelMission : public wd::Component, public IPanelMission {
public:
    // The panel under the UI root `uiRoot`, hidden until a mission is shown.
    static PanelMission* create(wd::Transform* uiRoot);
    // The reward as the panel words it: "Reward:Crash Test Doll", "Reward: Saw Corridor", "Reward:500 coins".
    static std::string rewardText(const UnlockMission& mission);

    void ShowMission(const UnlockMission& mission) override;
    void TweenBack();

    wd::Label* lbDescription = nullptr;
    wd::Label* lbReward = nullptr;
    wd::Ref<wd::GameObject> tick;

    void start() override;
    void onDestroy() override;

private:
    wd::Routine hideLater();
    wd::GameObject* plate_ = nullptr;
    wd::RoutineHandle pendingHide_ = 0;
};
