#pragma once
#include "core/GameAchievement.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Color.h"

namespace wd {
class Button;
class Label;
class ProgressBar;
class Transform;
class UISprite;
} // namespace wd

// One tile of the achievement list: the medal with the step reached, the description with the
// goal, the progress bar, the prize and the button that collects it (showing count/goal while the
// goal is not reached).
class AchievementItem : public wd::Component {
public:
    static constexpr float kWidth = 620;
    static constexpr float kHeight = 100;
    static constexpr float kBarWidth = 330;

    GameAchievement achievement;
    wd::Ref<wd::Label> descriptionLabel;
    wd::Ref<wd::Label> buttonLabel;
    wd::Ref<wd::Label> prizeLabel;
    wd::Ref<wd::Label> stepLabel;
    wd::Ref<wd::Button> button;
    wd::Ref<wd::UISprite> buttonSprite;
    wd::Ref<wd::ProgressBar> progressBar;
    wd::Color canCollectColor, cannotCollectColor;

    // The tile of `achievement` under `parent`, filled in.
    static AchievementItem* create(wd::Transform* parent, const GameAchievement& achievement);
    // Shows the achievement as the store has it now.
    void Refresh();
    // The button: pays the prize (every achievement with this id whose prize is ready) and shows
    // the coins flying from the prize to the counter.
    void TakePrize();
};
