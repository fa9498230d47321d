#pragma once
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

class GameController;
namespace wd {
class Button;
class UISprite;
} // namespace wd

// The launch bar: while the launch button (or Space) is held the fill swings between empty and
// full; releasing it launches the run with the fill as the power. It also shows and hides the
// buttons beside it (launch, reset, confirm props, end) for the state of the run.
class PowerBar : public wd::Component {
public:
    wd::UISprite* imageSprite = nullptr; // the fill; its fill amount is the power
    bool down = false;
    int32_t side = 0;
    wd::Ref<wd::GameObject> dismount, reset, ready, end;
    wd::Ref<GameController> gc;
    // The bar's backing plate and caption: they step back while the run plays, so the bar and
    // its buttons stay without hiding the crash behind a panel.
    wd::UISprite* plate = nullptr;
    wd::Ref<wd::GameObject> caption;

    float Value() const;
    void setValue(float value);

    void dismountDown();
    void dismountUp();
    void prepare();
    void propsplacing();
    void simulating();
    void resetDismount();
    void readyDismount();

    void start() override;
    void update() override;

private:
    wd::Routine showResetLater();
    void showPlate(bool on);
    float value_ = 0;
    wd::RoutineHandle pendingReset_ = 0;
};
