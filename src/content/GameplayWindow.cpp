/*
 * Assembles the playable desktop scene and connects it to the keyboard and the text on screen.
 * buildGameplayWindowScene boots the shared objects, picks the level and mode on the hub, then
 * creates the camera, the controller and the labels. From then on GameplayKeys turns keys into
 * calls on the controller according to its state, DollCamera trails the doll, and the controller
 * reports back through callbacks that write to the labels.
 */
#include "content/GameplayWindow.h"

#include "content/ContentPaths.h"
#include "content/GameplayScene.h"
#include "content/JsonFile.h"
#include "core/CustomizeManager.h"
#include "core/Doll.h"
#include "core/GameController.h"
#include "core/GameFlowData.h"
#include "core/Hook.h"
#include "core/IIngameUI.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/GradientBackground.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIAnchor.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UIRoot.h"
#include "progression/UIButtonCoin.h"

#include <cmath>
#include <cstdlib>

namespace content {
namespace {

// Keeps the doll in view: the spine before and during the run, smoothly.
class DollCamera : public wd::Component {
public:
    // Does nothing until there is a controller with a doll to follow, so the camera keeps its
    // starting position till then.
    void lateUpdate() override {
        GameController* gc = GameController::instance();
        Doll* doll = gc ? gc->currentDoll.get() : nullptr;
        wd::Transform* target = doll ? doll->TransformToFollow() : nullptr;
        if (!target) return;
        // Aims ahead of the doll, which leaves it 4 units left of the centre and 1 below.
        const wd::Vec3 goal(target->position().x + 4, target->position().y + 1, -10);
        // Exponential smoothing covers the same share of the distance in the same time at any
        // frame rate: about 9.5% in a frame of 1/60 s. Unscaled time keeps the camera moving when
        // the game is slowed or paused.
        const float k = 1.0f - std::exp(-6.0f * wd::Time::unscaledDeltaTime());
        // The first time there is a target the camera jumps to it, rather than gliding in from its
        // starting position.
        transform().setPosition(snapped_ ? transform().position() + (goal - transform().position()) * k : goal);
        snapped_ = true;
    }

private:
    bool snapped_ = false;
};

// The player's hands: the launch power swings while Space is held and launches on release.
class GameplayKeys : public wd::Component, public IIngameUI {
public:
    wd::Label* power = nullptr;
    wd::Label* revival = nullptr;
    // Launch power from 0 to 1, which side moves up (1), down (-1) or not at all (0).
    float value = 0;
    int side = 0;
    // True from a press of Space in the ready state until the launch, so letting go of a press
    // made in another state launches nothing.
    bool down = false;
    // Power for the launch without a key; a negative value means none is waiting.
    float autoLaunch = -1;

    void start() override {
        // Registers this object as the receiver of the revival calls; onDestroy takes it out again
        // so that the hook does not keep a dead pointer.
        Hook<IIngameUI>::set(this);
        if (const char* a = std::getenv("WRECKDOLL_AUTOLAUNCH"); a && *a) autoLaunch = std::strtof(a, nullptr);
        if (revival) revival->gameObject().setActive(false);
    }
    void onDestroy() override { Hook<IIngameUI>::clear(this); }
    void ShowRevival() override {
        if (revival) revival->gameObject().setActive(true);
    }
    void HideRevival() override {
        if (revival) revival->gameObject().setActive(false);
    }

    void update() override {
        GameController* gc = GameController::instance();
        if (!gc) return;
        // Read once, so the key checks below go by the state at the start of the frame, even after
        // a launch or a restart within it.
        const GAMESTATE state = gc->State();
        if (state == GAMESTATE::PREGAME_READY) {
            if (wd::Input::getKeyDown(wd::Key::Left)) gc->prevPose();
            if (wd::Input::getKeyDown(wd::Key::Right)) gc->nextPose();
            if (wd::Input::getKeyDown(wd::Key::Space)) down = true;
            if (down) {
                // Full power takes about 0.56 s at 1.8 per second. The clamp makes the swing land
                // exactly on 0 or 1, where the tests below turn it round. On the first frame side
                // is still 0, and the test at the bottom end sets it going upwards.
                value = std::clamp(value + wd::Time::deltaTime() * float(side) * 1.8f, 0.0f, 1.0f);
                if (value >= 1) side = -1;
                if (value <= 0) side = 1;
            }
            if (down && wd::Input::getKeyUp(wd::Key::Space)) launch(gc, value);
            if (autoLaunch >= 0 && wd::Time::time() > 0.5) {
                launch(gc, std::clamp(autoLaunch, 0.0f, 1.0f));
                // Cleared so that a restarted run waits for the player.
                autoLaunch = -1;
            }
        }
        if (wd::Input::getKeyDown(wd::Key::R) && (state == GAMESTATE::SIMULATING || state == GAMESTATE::POSTGAME)) {
            // The swing has to restart from 0: a launch leaves side at 0, and only a value at
            // either end sets it moving again.
            value = 0;
            gc->resetSimulate();
        }
        if (wd::Input::getKeyDown(wd::Key::P)) {
            if (state == GAMESTATE::PAUSE) gc->resumeGame();
            else if (state == GAMESTATE::SIMULATING) gc->pauseGame();
        }
        // Y and N count only while the offer is on screen.
        if (revival && revival->gameObject().activeSelf()) {
            if (wd::Input::getKeyDown(wd::Key::Y)) gc->Revival();
            if (wd::Input::getKeyDown(wd::Key::N)) gc->noThanksRevival();
        }
        if (power) power->setText(statusText(state));
    }

private:
    std::string statusText(GAMESTATE state) const {
        switch (state) {
        case GAMESTATE::PREGAME_READY:
        case GAMESTATE::PREGAME_PROPS:
            // The power is shown as a rounded percentage, so 0.456 reads 46%; the brackets hold
            // colour codes for the label.
            return "Power [F5A623]" + std::to_string(int(std::lround(value * 100))) + "%[-]";
        case GAMESTATE::SIMULATING: return "";
        case GAMESTATE::PAUSE: return "Paused: [F5A623]P[-] to go on";
        case GAMESTATE::POSTGAME: return "Run over: [F5A623]R[-] to try again";
        case GAMESTATE::JUST_LOADED: return "";
        }
        return "";
    }

    // Shared by the key and the automatic launch. It ends the swing and keeps the launched power
    // in value, so the display agrees with what was used.
    void launch(GameController* gc, float amount) {
        down = false;
        side = 0;
        value = amount;
        gc->startSimulate(amount);
    }
};

// Puts the text under an anchor object of its own that fixes it to a side of the screen; the
// returned label's parent is therefore that anchor.
wd::Label* label(wd::Transform* parent, const char* name, wd::UIAnchor::Side side, wd::Vec2 offset, const std::string& text,
                 int size) {
    wd::GameObject* holder = wd::GameObject::create(std::string(name) + "Anchor", parent);
    auto* anchor = holder->addComponent<wd::UIAnchor>();
    anchor->side = side;
    anchor->offset = offset;
    wd::Label* l = wd::UIBuilder::label(&holder->transform(), name, text, size);
    l->effect = wd::TextEffect::Shadow;
    return l;
}

} // namespace

void buildGameplayWindowScene() {
    // Loaded on the first call and kept until the process ends, so building the scene again reuses
    // it without reading the assets.
    static const Catalogue catalogue = loadCatalogue(assetsDir());
    bootGame(catalogue);
    // Available only after bootGame. The level and mode are set before the controller exists,
    // because it reads the level from here on its first frame.
    GameFlowData* hub = GameFlowData::gInstance();
    hub->levelPrefab = catalogue.level("Double Stairs");
    hub->currentPlayMode = PlayMode::Normal;
    // Undoes a pause or slow motion that an earlier scene may have left behind.
    wd::Time::setTimeScale(1);

    wd::GameObject* cameraObject = wd::GameObject::create("Main Camera");
    cameraObject->setTag("MainCamera");
    cameraObject->transform().setPosition({4, 42, -10});
    cameraObject->addComponent<wd::Camera>()->orthographicSize = 9;
    cameraObject->addComponent<DollCamera>();
    auto* sky = wd::GameObject::create("Background")->addComponent<wd::GradientBackground>();
    const BackgroundColor look = CustomizeManager::backgroundColor();
    sky->top = look.gradientTop;
    sky->bottom = look.gradientBot;

    GameController* gc = buildGameplayScene();

    const wd::Theme& theme = wd::Theme::current();
    wd::UIRoot* root = wd::UIRoot::create();
    wd::Transform* r = &root->transform();
    wd::Label* score = label(r, "Score", wd::UIAnchor::Side::TopLeft, {150, -40}, "Score 0", theme.headingSize);
    // The callbacks given to the controller and the coin counter capture plain label pointers, so
    // the labels must stay alive as long as the callbacks can be called.
    gc->score.OnScoreChange.add([score](int64_t, int64_t total) { score->setText("Score [F5A623]" + std::to_string(total) + "[-]"); });
    // The coin counter: the balance at the top right, counting down when coins are spent.
    wd::Label* coinLabel = label(r, "Coins", wd::UIAnchor::Side::TopRight, {-120, -40}, "", theme.headingSize);
    auto* coins = wd::GameObject::create("UIButtonCoin", r)->addComponent<UIButtonCoin>();
    // The parent is the anchor object made by label(), so the button covers the whole counter and
    // the text object serves as flyParent.
    coins->button.reset(coinLabel->gameObject().parent());
    coins->flyParent.reset(&coinLabel->gameObject());
    coins->setLabel = [coinLabel](const std::string& n) { coinLabel->setText("[F5C623]" + n + "[-] coins"); };
    wd::Label* count = label(r, "Count", wd::UIAnchor::Side::Center, {0, 120}, "", theme.titleSize * 2);
    // The controller gets the object, to show or hide it, and a function for its text; the label
    // starts hidden.
    gc->lbCount.object.reset(&count->gameObject());
    gc->lbCount.setText = [count](const std::string& t) { count->setText(t); };
    count->gameObject().setActive(false);
    wd::Label* hint = label(r, "Hint", wd::UIAnchor::Side::Bottom, {0, 40},
                            GameFlowData::Text("holdtolaunch") + "    [F5A623]Left/Right[-] pose   [F5A623]R[-] again   [F5A623]P[-] pause", theme.smallSize);
    (void)hint;
    auto* keys = wd::GameObject::create("GameplayKeys")->addComponent<GameplayKeys>();
    // Set right after the component is added, because start() hides the revival label and can do
    // so only if the pointer is already there.
    keys->power = label(r, "Power", wd::UIAnchor::Side::Bottom, {0, 90}, "Power 0%", theme.headingSize);
    keys->revival = label(r, "Revival", wd::UIAnchor::Side::Center, {0, -40}, "Revive? [F5A623]Y[-] yes  /  [F5A623]N[-] no thanks",
                          theme.headingSize);
}

} // namespace content
