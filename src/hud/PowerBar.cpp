/*
 * Turns holding and releasing a key or pad button into a launch. While the run is ready, update
 * calls dismountDown on a press, moves the fill while it is held, and calls dismountUp on the
 * release, which hands the fill to the controller's startSimulate. The swing lives in value_, side
 * and down between frames. Of the three methods that switch the buttons for a phase of the run,
 * prepare alone hides both reset and end, so the others rely on it having run before them.
 */
#include "hud/PowerBar.h"

#include "common/Hook.h"
#include "core/GameController.h"
#include "core/IIngameShop.h"
#include "core/GameFlowData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/UISprite.h"

#include <algorithm>
#include <iterator>

namespace {
void showObject(const wd::Ref<wd::GameObject>& object, bool on) {
    if (wd::GameObject* o = object.get()) o->setActive(on);
}
} // namespace

float PowerBar::Value() const { return value_; }

void PowerBar::setValue(float value) {
    // The clamp makes the fill land on exactly 0 or 1, the values update tests to turn the swing
    // round.
    value_ = std::clamp(value, 0.0f, 1.0f);
    if (imageSprite) imageSprite->setFillAmount(value_);
}

void PowerBar::start() {
    if (!gc) gc = GameController::instance();
    setValue(0);
    down = false;
    prepare();
}

void PowerBar::dismountDown() { down = true; }

void PowerBar::dismountUp() {
    // A release counts only after a press that is still live: update clears down when the shop
    // opens or the focus goes, so letting go afterwards launches nothing.
    if (!down) return;
    down = false;
    if (gc && gc->State() == GAMESTATE::PREGAME_READY) gc->startSimulate(Value());
}

void PowerBar::update() {
    const auto* shop = Hook<IIngameShop>::peek();
    // A swing the window lost the focus in launches nothing: the player is somewhere else.
    if (!gc || gc->State() != GAMESTATE::PREGAME_READY || (shop && shop->IsOpen()) || wd::Input::focusLost()) {
        down = false;
        return;
    }
    // Space, A (when no focused button took it) or either trigger swings the power.
    using wd::Input;
    using wd::PadButton;
    const PadButton swings[] = {PadButton::A, PadButton::RightTrigger, PadButton::LeftTrigger};
    const auto padDown = [&] { return std::any_of(std::begin(swings), std::end(swings), Input::getPadButtonDown); };
    const auto padUp = [&] { return std::any_of(std::begin(swings), std::end(swings), Input::getPadButtonUp); };
    if (Input::getKeyDown(wd::Key::Space) || padDown()) dismountDown();
    // A press and release within one frame launches at the fill it had: a tap launches at 0.
    if (Input::getKeyUp(wd::Key::Space) || padUp()) {
        dismountUp();
        return;
    }
    if (!down) return;
    // At 1.8 per second a sweep from empty to full takes about 0.56 seconds. After prepare side is
    // 0, so the first held frame adds nothing and the test against 0 below starts the swing
    // upwards.
    setValue(Value() + wd::Time::deltaTime() * float(side) * 1.8f);
    if (Value() >= 1) side = -1;
    if (Value() <= 0) side = 1;
}

void PowerBar::showPlate(bool on) {
    if (plate) plate->setEnabled(on); // its own drawing only: the track and buttons stay
    showObject(caption, on);
}

void PowerBar::prepare() {
    showPlate(true);
    setValue(0);
    side = 0;
    // Without this, the delayed button of the previous run could appear beside the launch button
    // of the new one.
    if (pendingReset_) stopRoutine(pendingReset_);
    pendingReset_ = 0;
    showObject(dismount, true);
    showObject(reset, false);
    showObject(end, false);
    showObject(ready, false);
}

void PowerBar::propsplacing() {
    showPlate(true);
    showObject(dismount, false);
    showObject(reset, false);
    showObject(ready, true);
}

void PowerBar::simulating() {
    showPlate(false);
    showObject(dismount, false);
    showObject(ready, false);
    if (pendingReset_) stopRoutine(pendingReset_);
    pendingReset_ = startRoutine(showResetLater());
}

wd::Routine PowerBar::showResetLater() {
    co_await wd::seconds(5);
    // The wait is over, so the handle is dropped and a later prepare or simulating has nothing to
    // stop.
    pendingReset_ = 0;
    const GameFlowData* hub = GameFlowData::gInstance();
    const bool online = hub && hub->currentPlayMode == PlayMode::OnlineLevel;
    showObject(online ? end : reset, true);
}

void PowerBar::resetDismount() {
    if (gc) gc->resetSimulate();
}

void PowerBar::readyDismount() {
    if (gc) gc->readySimulate();
}
