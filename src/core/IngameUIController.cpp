/*
 * Builds a run's on-screen labels and, once a frame, turns key presses into calls on the
 * GameController. create() ties the labels to the controller's score and count-down, then start()
 * registers the object as the IIngameUI hook and applies the environment settings. update() reads
 * the state once and the whole frame works from that copy, so a launch does not let the keys of
 * the run act before the next frame. The power swing lives in value_, side_ and down_, and the
 * revival label's own active flag decides whether Y and N are heard.
 */
#include "core/IngameUIController.h"

#include "common/Hook.h"
#include "core/GameController.h"
#include "core/GameFlowData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIAnchor.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UIRoot.h"
#include "progression/UIButtonCoin.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The anchor sits on a holder object and the label is its child, so a label can be switched off
// without touching its anchor. create() relies on this nesting when it takes the coin label's
// parent.
wd::Label* anchoredLabel(wd::Transform* parent, const char* name, wd::UIAnchor::Side side, wd::Vec2 offset,
                         const std::string& text, int size) {
    wd::GameObject* holder = wd::GameObject::create(std::string(name) + "Anchor", parent);
    auto* anchor = holder->addComponent<wd::UIAnchor>();
    anchor->side = side;
    anchor->offset = offset;
    wd::Label* l = wd::UIBuilder::label(&holder->transform(), name, text, size);
    l->effect = wd::TextEffect::Shadow;
    return l;
}

} // namespace

IngameUIController* IngameUIController::create(GameController* gc) {
    const wd::Theme& theme = wd::Theme::current();
    wd::UIRoot* root = wd::UIRoot::create();
    wd::Transform* r = &root->transform();
    wd::Label* score = anchoredLabel(r, "Score", wd::UIAnchor::Side::TopLeft, {150, -40}, "Score 0", theme.headingSize);
    // The callback keeps a bare label pointer, so the label has to live as long as the score can
    // still report changes.
    gc->score.OnScoreChange.add([score](int64_t, int64_t total) { score->setText("Score [F5A623]" + std::to_string(total) + "[-]"); });
    // The coin counter: the balance at the top right, counting down when coins are spent.
    wd::Label* coinLabel = anchoredLabel(r, "Coins", wd::UIAnchor::Side::TopRight, {-120, -40}, "", theme.headingSize);
    auto* coins = wd::GameObject::create("UIButtonCoin", r)->addComponent<UIButtonCoin>();
    // The button is the holder made by anchoredLabel, while the label's own object serves as
    // flyParent.
    coins->button.reset(coinLabel->gameObject().parent());
    coins->flyParent.reset(&coinLabel->gameObject());
    coins->setLabel = [coinLabel](const std::string& n) { coinLabel->setText("[F5C623]" + n + "[-] coins"); };
    wd::Label* count = anchoredLabel(r, "Count", wd::UIAnchor::Side::Center, {0, 120}, "", theme.titleSize * 2);
    gc->lbCount.object.reset(&count->gameObject());
    gc->lbCount.setText = [count](const std::string& t) { count->setText(t); };
    // Hidden until the count-down is shown through the object bound above.
    count->gameObject().setActive(false);
    anchoredLabel(r, "Hint", wd::UIAnchor::Side::Bottom, {0, 40},
                  GameFlowData::Text("holdtolaunch") +
                      "    [F5A623]Left/Right[-] pose   [F5A623]V[-] vehicle   [F5A623]K[-] kit   [F5A623]R[-] again   [F5A623]P[-] pause",
                  theme.smallSize);
    auto* hud = wd::GameObject::create("IngameUIController")->addComponent<IngameUIController>();
    hud->powerLabel_ = anchoredLabel(r, "Power", wd::UIAnchor::Side::Bottom, {0, 90}, "Power 0%", theme.headingSize);
    hud->revivalLabel_ = anchoredLabel(r, "Revival", wd::UIAnchor::Side::Center, {0, -40},
                                       "Revive? [F5A623]Y[-] yes  /  [F5A623]N[-] no thanks", theme.headingSize);
    return hud;
}

void IngameUIController::start() {
    Hook<IIngameUI>::set(this);
    // strtof yields 0 for text that is no number, which still launches, with no power. A negative
    // value leaves the automatic launch off, like the default of -1.
    if (const char* a = std::getenv("WRECKDOLL_AUTOLAUNCH"); a && *a) autoLaunch_ = std::strtof(a, nullptr);
    if (revivalLabel_) revivalLabel_->gameObject().setActive(false);
    // The cast of a screenshot run, by item name, until the shop's pickers exist.
    GameController* gc = GameController::instance();
    GameFlowData* hub = GameFlowData::gInstance();
    if (gc && hub) {
        // An unset or empty variable, or a name without an item, leaves the cast as it was.
        if (const char* v = std::getenv("WRECKDOLL_VEHICLE"); v && *v)
            if (auto item = hub->GetVehiclePrefab(v)) gc->createVehicle(item->id);
        if (const char* k = std::getenv("WRECKDOLL_KIT"); k && *k)
            if (auto item = hub->GetKitPrefab(k)) gc->createKit(item->id);
    }
}

// Steps through "none" and every item of a pool: -1, 0, 1, ..., size - 1, -1.
int IngameUIController::nextItem(int current, size_t poolSize) {
    // With a pool of 3, current 2 gives 3 and so wraps to -1. An empty pool always gives -1, and
    // so does an index left over from a longer pool.
    const int next = current + 1;
    return next >= int(poolSize) ? -1 : next;
}

void IngameUIController::onDestroy() { Hook<IIngameUI>::clear(this); }

void IngameUIController::ShowRevival() {
    if (revivalLabel_) revivalLabel_->gameObject().setActive(true);
}

void IngameUIController::HideRevival() {
    if (revivalLabel_) revivalLabel_->gameObject().setActive(false);
}

void IngameUIController::update() {
    GameController* gc = GameController::instance();
    if (!gc) return;
    const GAMESTATE state = gc->State();
    if (state == GAMESTATE::PREGAME_READY) {
        if (wd::Input::getKeyDown(wd::Key::Left)) gc->prevPose();
        if (wd::Input::getKeyDown(wd::Key::Right)) gc->nextPose();
        if (GameFlowData* hub = GameFlowData::gInstance()) {
            // The last id can be used as a pool index because an item's id equals its position in
            // its pool.
            if (wd::Input::getKeyDown(wd::Key::V)) gc->createVehicle(nextItem(gc->lastVehicleID, hub->vehiclePoolPrefab.size()));
            if (wd::Input::getKeyDown(wd::Key::K)) gc->createKit(nextItem(gc->lastKitID, hub->kitPoolPrefab.size()));
        }
        if (wd::Input::getKeyDown(wd::Key::Space)) down_ = true;
        if (down_) {
            // The power moves 1.8 a second, so a sweep from 0 to 1 takes about 0.56 s; at 60
            // frames a second that is 0.03 a frame. The clamp lands exactly on 0 or 1, and the two
            // checks below turn the direction there.
            value_ = std::clamp(value_ + wd::Time::deltaTime() * float(side_) * 1.8f, 0.0f, 1.0f);
            if (value_ >= 1) side_ = -1;
            if (value_ <= 0) side_ = 1;
        }
        // A release counts only after a press seen in this state, so letting go of a Space held
        // from earlier launches nothing.
        if (down_ && wd::Input::getKeyUp(wd::Key::Space)) launch(gc, value_);
        if (autoLaunch_ >= 0 && wd::Time::time() > 0.5) {
            launch(gc, std::clamp(autoLaunch_, 0.0f, 1.0f));
            // Back to the off value, so that a new try in the same scene waits for the player.
            autoLaunch_ = -1;
        }
    }
    if (wd::Input::getKeyDown(wd::Key::R) && (state == GAMESTATE::SIMULATING || state == GAMESTATE::POSTGAME)) {
        // launch() leaves side_ at 0, and the swing picks up a direction only at an end of its
        // range. Starting again from 0 makes the next press set side_ to 1.
        value_ = 0;
        gc->resetSimulate();
    }
    if (wd::Input::getKeyDown(wd::Key::P)) {
        if (state == GAMESTATE::PAUSE) gc->resumeGame();
        else if (state == GAMESTATE::SIMULATING) gc->pauseGame();
    }
    // The eject and use-kit keys exist only while their buttons show: with a vehicle, with a kit.
    if (state == GAMESTATE::SIMULATING) {
        if (gc->ejectButton.visible && wd::Input::getKeyDown(wd::Key::E)) gc->Eject();
        if (gc->useKitButton.visible && wd::Input::getKeyDown(wd::Key::U)) gc->UseKit();
    }
    if (wd::Input::getKeyDown(wd::Key::Escape)) gc->ClickToMenu();
    if (revivalLabel_ && revivalLabel_->gameObject().activeSelf()) {
        if (wd::Input::getKeyDown(wd::Key::Y)) gc->Revival();
        if (wd::Input::getKeyDown(wd::Key::N)) gc->noThanksRevival();
    }
    if (powerLabel_) powerLabel_->setText(statusText(int(state)));
}

std::string IngameUIController::statusText(int state) const {
    switch (GAMESTATE(state)) {
    case GAMESTATE::PREGAME_READY:
    case GAMESTATE::PREGAME_PROPS: {
        // Rounded to the nearest whole percent: 0.456 shows as 46%.
        std::string text = "Power [F5A623]" + std::to_string(int(std::lround(value_ * 100))) + "%[-]";
        if (GameController* gc = GameController::instance()) {
            text += "   Vehicle [F5A623]" + (gc->lastVehicleName.empty() ? std::string("none") : gc->lastVehicleName) + "[-]";
            text += "   Kit [F5A623]" + (gc->lastKitName.empty() ? std::string("none") : gc->lastKitName) + "[-]";
        }
        return text;
    }
    case GAMESTATE::SIMULATING: {
        GameController* gc = GameController::instance();
        // Stays empty when neither button shows, which blanks the line during the run.
        std::string keys;
        if (gc && gc->ejectButton.visible) keys += "[F5A623]E[-] eject   ";
        if (gc && gc->useKitButton.visible) keys += "[F5A623]U[-] use the kit";
        return keys;
    }
    case GAMESTATE::PAUSE: return "Paused: [F5A623]P[-] to go on";
    case GAMESTATE::POSTGAME: return "Run over: [F5A623]R[-] to try again, [F5A623]Esc[-] for the menu";
    case GAMESTATE::JUST_LOADED: return "";
    }
    return "";
}

// Ends the swing and keeps the launched power in value_, so power() still reports it during the
// run. An automatic launch passes through here too, without Space ever being pressed.
void IngameUIController::launch(GameController* gc, float amount) {
    down_ = false;
    side_ = 0;
    value_ = amount;
    gc->startSimulate(amount);
}
