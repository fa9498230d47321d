/*
 * Builds the interface of a run and keeps it in step with the game controller's state. create()
 * assembles the widgets and wires their clicks to the controller, the power bar or the hud's own
 * handlers; start() subscribes to state and score changes and then applies the current state by
 * hand. From there OnGameStateChange() switches the groups, while update() polls keys and pad and
 * makes much the same calls as the buttons do. The revival offer runs beside the states: its
 * panel's active flag steers the count text, the hint and the keys. onDestroy() undoes what
 * start() and create() left in longer-lived objects.
 */
#include "hud/IngameUIController.h"

#include "common/Hook.h"
#include "hud/EndgameUIController.h"
#include "hud/RateGameUI.h"
#include "core/GameController.h"
#include "core/GameFlowData.h"
#include "core/IIngameShop.h"
#include "core/IServicesBridge.h"
#include "core/Level.h"
#include "hud/PowerBar.h"
#include "core/PropPlacer.h"
#include "core/StatsManager.h"
#include "editor/EditorModeData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/PromptLabel.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIAnchor.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "progression/PlayerPersistentData.h"
#include "progression/UIButtonCoin.h"

#include <cmath>
#include <cstdlib>

namespace {

using Side = wd::UIAnchor::Side;

// The position is local to the parent. The default colour's red of -1 is no real colour value and
// goes on to UIBuilder::label unchanged.
wd::Label* text(wd::Transform* parent, const std::string& name, const std::string& value, int size, wd::Vec2 at,
                wd::Color color = wd::Color(-1, 0, 0, 0)) {
    wd::Label* l = wd::UIBuilder::label(parent, name, value, size, color);
    l->transform().setLocalPosition(wd::Vec3(at, 0));
    return l;
}

wd::Button* button(wd::Transform* parent, const std::string& name, const std::string& value, wd::Vec2 size, wd::Vec2 at,
                   bool primary = false) {
    wd::Button* b = wd::UIBuilder::button(parent, name, value, size, primary);
    b->transform().setLocalPosition(wd::Vec3(at, 0));
    return b;
}

wd::UISprite* plate(wd::Transform* parent, const std::string& name, wd::Vec2 size, wd::Vec2 at = {0, 0}) {
    wd::UISprite* p = wd::UIBuilder::panel(parent, name, size);
    p->transform().setLocalPosition(wd::Vec3(at, 0));
    return p;
}

// An empty or expired reference is skipped, so the state handler can switch groups without testing
// each one first.
void show(const wd::Ref<wd::GameObject>& object, bool on) {
    if (wd::GameObject* o = object.get()) o->setActive(on);
}

// Read afresh at each call instead of being kept. Without a GameFlowData the run counts as Normal,
// which means the best score line and the coins are shown.
PlayMode playMode() {
    const GameFlowData* hub = GameFlowData::gInstance();
    return hub ? hub->currentPlayMode : PlayMode::Normal;
}

} // namespace

// The controller must not be null: its button and label slots are filled in here. The click
// handlers hold it as a plain pointer, so it has to live as long as the buttons can be clicked.
// The hud itself sits on the root object above all these widgets.
IngameUIController* IngameUIController::create(GameController* gc) {
    const wd::Theme& theme = wd::Theme::current();
    wd::UIRoot* root = wd::UIRoot::create("IngameUI");
    wd::Transform* r = &root->transform();
    auto* hud = root->gameObject().addComponent<IngameUIController>();
    hud->gameController = gc;

    // Score and best score, top left, on a plate so they read on any sky.
    wd::Transform* topLeft = wd::UIBuilder::anchored(r, "ScoreAnchor", Side::TopLeft, {175, -52});
    wd::UISprite* scorePlate = plate(topLeft, "ScorePanel", {310, 84});
    hud->score.reset(&scorePlate->gameObject());
    hud->lbScore = text(&scorePlate->transform(), "Score", "Score [F5A623]0[-]", theme.headingSize, {0, 14});
    hud->lbScore->fontStyle = wd::FontStyle::Bold;
    hud->lbBest = text(&scorePlate->transform(), "Best", "", theme.smallSize, {0, -22}, theme.mutedText);

    // The level's name, top centre.
    wd::Transform* top = wd::UIBuilder::anchored(r, "MapNameAnchor", Side::Top, {0, -36});
    wd::UISprite* namePlate = plate(top, "MapNamePanel", {340, 44});
    hud->lbMapName = text(&namePlate->transform(), "MapName", "", theme.bodySize, {0, 0});

    // Coins and the way out, top right.
    wd::Transform* topRight = wd::UIBuilder::anchored(r, "CoinAnchor", Side::TopRight, {-130, -36});
    wd::UISprite* coinPlate = plate(topRight, "CoinPanel", {220, 44});
    wd::Label* coinLabel = text(&coinPlate->transform(), "Coins", "", theme.bodySize, {0, 0});
    // The coin component lives on an object of its own and is handed the plate and the label it
    // works on. start() reaches it again through UIButtonCoin::gInstance() to hide it outside
    // Normal play.
    auto* coins = wd::GameObject::create("UIButtonCoin", r)->addComponent<UIButtonCoin>();
    coins->button.reset(&coinPlate->gameObject());
    coins->flyParent.reset(&coinLabel->gameObject());
    coins->setLabel = [coinLabel](const std::string& n) { coinLabel->setText("[F5C623]" + n + "[-] coins"); };
    wd::Button* back = button(topRight, "BackButton", "Menu", {104, 44}, {-58, -56});
    back->clicked.add([gc] { gc->ClickToMenu(); });
    hud->btnBack.reset(&back->gameObject());
    wd::Button* pauseButton = button(topRight, "PauseButton", "Pause", {104, 44}, {58, -56});
    pauseButton->clicked.add([hud] { hud->ClickPause(); });
    hud->btnOption.reset(&pauseButton->gameObject());

    // The run's HUD: the launch bar and the bottom groups.
    wd::Transform* bottom = wd::UIBuilder::anchored(r, "SimulatingAnchor", Side::Bottom, {0, 0});
    hud->simulating.reset(&bottom->gameObject());
    wd::UISprite* barPlate = plate(bottom, "PowerPanel", {460, 150}, {0, 110});
    wd::Transform* bp = &barPlate->transform();
    wd::Label* powerTitle = text(bp, "PowerTitle", "POWER", theme.smallSize, {0, 52}, theme.mutedText);
    wd::UISprite* track = plate(bp, "PowerTrack", {400, 26}, {0, 24});
    track->color = theme.track;
    // The fill has the full size of its track and is shown by share, so an amount of 0 leaves the
    // track empty until the bar sets a power.
    wd::UISprite* fill = plate(&track->transform(), "PowerFill", {400, 26});
    fill->color = theme.primary;
    fill->setFillDirection(wd::FillDirection::Horizontal);
    fill->setFillAmount(0);
    auto* bar = barPlate->gameObject().addComponent<PowerBar>();
    bar->gc = gc;
    bar->imageSprite = fill;
    bar->plate = barPlate;
    bar->caption.reset(&powerTitle->gameObject());
    hud->pBar = bar;
    wd::Button* launch = button(bp, "LaunchButton", "HOLD TO LAUNCH", {300, 52}, {0, -30}, true);
    // Press and release are wired apart, not as one click, because the power swings while the
    // button is held and the launch comes on letting go.
    launch->pressed.add([bar] { bar->dismountDown(); });
    launch->released.add([bar] { bar->dismountUp(); });
    bar->dismount.reset(&launch->gameObject());
    // Again, End run and Ready sit on the same spot as the launch button. The bar receives a
    // reference to each of the four, and they would overlap if it showed two at once.
    wd::Button* again = button(bp, "ResetButton", "Again", {180, 52}, {0, -30});
    again->clicked.add([bar] { bar->resetDismount(); });
    bar->reset.reset(&again->gameObject());
    wd::Button* end = button(bp, "EndButton", "End run", {180, 52}, {0, -30});
    end->clicked.add([gc] { gc->endGame(); });
    bar->end.reset(&end->gameObject());
    wd::Button* ready = button(bp, "ReadyButton", "Ready", {180, 52}, {0, -30}, true);
    ready->clicked.add([bar] { bar->readyDismount(); });
    bar->ready.reset(&ready->gameObject());

    // Before launch: the props button (levels with placers).
    wd::GameObject* readyGroup = wd::GameObject::create("GroupReady", bottom);
    // The group's origin lies to the right of the bar. The pickers' x of -660 therefore lands at
    // 330 - 660 = -330 from the bottom anchor, the mirror image of the props button; moving the
    // group moves them too.
    readyGroup->transform().setLocalPosition({330, 80, 0});
    // The pickers: doll, vehicle and kit to the left of the bar, props to the right.
    wd::Button* dollPicker = button(&readyGroup->transform(), "DollButton", "Doll", {130, 44}, {-660, 104});
    dollPicker->clicked.add([gc] { gc->selectDolls(); });
    wd::Button* vehiclePicker = button(&readyGroup->transform(), "VehicleButton", "Vehicle", {130, 44}, {-660, 52});
    vehiclePicker->clicked.add([gc] { gc->selectVehicles(); });
    wd::Button* kitPicker = button(&readyGroup->transform(), "KitButton", "Kit", {130, 44}, {-660, 0});
    kitPicker->clicked.add([gc] { gc->selectKits(); });
    wd::Button* props = button(&readyGroup->transform(), "PropsButton", "Props", {150, 48}, {0, 0});
    props->clicked.add([gc] { gc->selectProps(); });
    hud->buttonProp.reset(&props->gameObject());
    // The hud and the controller both refer to this object. The controller's visible flag decides
    // whether the button appears, and OnGameStateChange() applies that flag again whenever the
    // game gets ready.
    gc->propsButton.object.reset(&props->gameObject());
    hud->groupReady.reset(readyGroup);

    // Placing props: clear them.
    wd::GameObject* placing = wd::GameObject::create("GroupBottomPropPlacing", bottom);
    placing->transform().setLocalPosition({330, 80, 0});
    button(&placing->transform(), "ClearPropsButton", "Clear props", {170, 48}, {0, 0})->clicked.add([gc] { gc->ClearProps(); });
    hud->groupBottomPropPlacing.reset(placing);

    // The run under way: the kit and eject buttons, when there is a kit or a vehicle.
    wd::GameObject* running = wd::GameObject::create("GroupBottomSimulating", bottom);
    running->transform().setLocalPosition({330, 80, 0});
    wd::Button* useKit = button(&running->transform(), "UseKitButton", "Use kit (K)", {170, 48}, {0, 30});
    wd::PromptLabel::attach(useKit, "Use kit (K)", "Use kit (X)");
    useKit->clicked.add([gc] { gc->UseKit(); });
    gc->useKitButton.object.reset(&useKit->gameObject());
    wd::Button* eject = button(&running->transform(), "EjectButton", "Eject (E)", {170, 48}, {0, -30});
    wd::PromptLabel::attach(eject, "Eject (E)", "Eject (Y)");
    eject->clicked.add([gc] { gc->Eject(); });
    gc->ejectButton.object.reset(&eject->gameObject());
    // Both buttons start hidden. Their keys in update() test the controller's visible flags, so a
    // key does nothing while its button is not on offer.
    useKit->gameObject().setActive(false);
    eject->gameObject().setActive(false);
    hud->groupBottomSimulating.reset(running);

    wd::UISprite* hintPlate = plate(bottom, "HintPanel", {760, 30}, {0, 18});
    hintPlate->color = theme.panel.withAlpha(0.7f);
    hud->lbHint = text(&hintPlate->transform(), "Hint", "", theme.smallSize, {0, 0});

    // The end-of-run count-down, labelled, in the upper middle.
    // Top right, below the buttons: the score pop-ups rise in the middle.
    wd::Transform* middle = wd::UIBuilder::anchored(r, "CountAnchor", Side::TopRight, {-140, -180});
    wd::UISprite* countPlate = plate(middle, "CountPanel", {260, 160}, {0, -25});
    hud->countGroup.reset(&countPlate->gameObject());
    hud->lbCountCaption =
        text(&countPlate->transform(), "CountCaption", "Run ends in", theme.smallSize, {0, 55}, theme.mutedText);
    hud->lbCount = text(&countPlate->transform(), "Count", "", theme.titleSize, {0, 13});
    hud->lbCount->fontStyle = wd::FontStyle::Bold;
    // The player who has seen enough does not wait for the count.
    wd::Button* skipCount = button(&countPlate->transform(), "SkipCountButton", "Skip (Space)", {200, 44}, {0, -46});
    wd::PromptLabel::attach(skipCount, "Skip (Space)", "Skip (A)");
    skipCount->clicked.add([gc] { gc->skipCountEndGame(); });
    countPlate->gameObject().setActive(false);
    // The controller gets no label object for the count, only a callback. That lets showCount()
    // decide whether the text belongs on the count plate or on the revival panel. The callback
    // holds a plain hud pointer, which is why onDestroy() takes it away.
    gc->lbCount.object.reset();
    gc->lbCount.setText = [hud](const std::string& t) { hud->showCount(t); };

    // The revival offer, above the doll's usual place.
    // High on the screen: the doll the offer is about stays in sight below it.
    wd::Transform* centre = wd::UIBuilder::anchored(r, "RevivalAnchor", Side::Top, {0, -215});
    wd::UISprite* revival = plate(centre, "RevivalPanel", {460, 230});
    wd::Transform* rv = &revival->transform();
    text(rv, "RevivalTitle", "Second chance!", theme.headingSize, {0, 78})->fontStyle = wd::FontStyle::Bold;
    text(rv, "RevivalText", "Watch a short ad and the doll flies again", theme.smallSize, {0, 42}, theme.mutedText);
    hud->lbRevivalCount = text(rv, "RevivalCount", "", theme.titleSize, {0, 0});
    wd::Button* revive = button(rv, "RevivalButton", "Revive (Y)", {200, 52}, {-108, -70}, true);
    wd::PromptLabel::attach(revive, "Revive (Y)", "Revive (A)");
    revive->clicked.add([hud] { hud->ClickRevival(); });
    wd::Button* noThanks = button(rv, "NoThanksButton", "No thanks (Space)", {200, 52}, {108, -70});
    wd::PromptLabel::attach(noThanks, "No thanks (Space)", "No thanks (B)");
    noThanks->clicked.add([hud] { hud->ClickRevivalNoThanks(); });
    // Whether this panel is active is the test for a standing offer in showCount(), updateHint()
    // and update(), so it must be hidden whenever no offer is being made.
    hud->lightingRevival.reset(&revival->gameObject());
    revival->gameObject().setActive(false);

    // The pause panel.
    wd::Transform* pauseAnchor = wd::UIBuilder::anchored(r, "PauseAnchor", Side::Center, {0, 0});
    wd::UISprite* pausePlate = plate(pauseAnchor, "PausePanel", {380, 300});
    wd::Transform* pp = &pausePlate->transform();
    text(pp, "PauseTitle", "Paused", theme.titleSize, {0, 100})->fontStyle = wd::FontStyle::Bold;
    wd::Button* resume = button(pp, "ResumeButton", "Resume (Esc)", {280, 52}, {0, 30}, true);
    // Kept so that entering the pause state can put the keyboard focus on it.
    hud->btnResume.reset(resume);
    wd::PromptLabel::attach(resume, "Resume (Esc)", "Resume (B)");
    resume->clicked.add([hud] { hud->ClickResume(); });
    wd::Button* restart = button(pp, "RestartButton", "Start again (R)", {280, 52}, {0, -32});
    wd::PromptLabel::attach(restart, "Start again (R)", "Start again (Select)");
    restart->clicked.add([hud] { hud->ClickRestart(); });
    button(pp, "MenuButton", "Back to the menu", {280, 52}, {0, -94})->clicked.add([gc] { gc->ClickToMenu(); });
    hud->pause.reset(&pausePlate->gameObject());
    pausePlate->gameObject().setActive(false);

    // The results.
    hud->endgameController = EndgameUIController::create(r, gc);
    hud->endgame.reset(&hud->endgameController->gameObject());
    hud->endgame.get()->setActive(false);
    hud->rateGame.reset(RateGameUI::create(r));
    return hud;
}

// The order matters: the cast is chosen before the listeners are added, so changes made by
// choosing it do not reach the handler. The view is set up once at the end from whatever state the
// controller is in by then.
void IngameUIController::start() {
    Hook<IIngameUI>::set(this);
    if (!gameController) gameController = GameController::instance();
    // Zero or more asks update() for one launch at that power, a negative number for none. Text
    // that is not a number reads as 0 and so launches with no power.
    if (const char* a = std::getenv("WRECKDOLL_AUTOLAUNCH"); a && *a) autoLaunch_ = std::strtof(a, nullptr);
    // The cast of a screenshot run, by item name.
    if (GameFlowData* hub = GameFlowData::gInstance(); hub && gameController) {
        // An item name that is not found leaves the doll as it was; the vehicle and the kit below
        // work the same way.
        if (const char* d = std::getenv("WRECKDOLL_DOLL"); d && *d)
            if (auto item = hub->GetDollPrefab(d)) gameController->createDoll(item->id);
        if (const char* v = std::getenv("WRECKDOLL_VEHICLE"); v && *v)
            if (auto item = hub->GetVehiclePrefab(v)) gameController->createVehicle(item->id);
        if (const char* k = std::getenv("WRECKDOLL_KIT"); k && *k)
            if (auto item = hub->GetKitPrefab(k)) gameController->createKit(item->id);
        // The pose is reached by stepping: "3" calls nextPose() three times, "20" is cut to eight
        // steps, and text that is not a number gives none.
        if (const char* p = std::getenv("WRECKDOLL_POSE"); p && *p)
            for (int i = std::clamp(std::atoi(p), 0, 8); i > 0; --i) gameController->nextPose();
    }
    if (gameController) {
        // The returned handles are kept because the listeners capture this hud and must be removed
        // before it goes.
        stateListener_ = gameController->OnStateChange.add([this](GAMESTATE s) { OnGameStateChange(s); });
        scoreListener_ =
            gameController->score.OnScoreChange.add([this](int64_t amount, int64_t total) { ShowScore(amount, total); });
    }
    const PlayMode mode = playMode();
    const bool normal = mode == PlayMode::Normal;
    if (UIButtonCoin* coins = UIButtonCoin::gInstance()) coins->ShowButton(normal);
    show(btnEditLevel, mode == PlayMode::Editor);
    show(btnEditorList, mode == PlayMode::Editor);
    show(btnOnlineList, mode == PlayMode::OnlineLevel);
    if (lbMapName) {
        std::string name;
        if (normal) {
            if (const GameFlowData* hub = GameFlowData::gInstance(); hub && hub->levelPrefab) name = hub->levelPrefab->levelName;
        } else if (const EditorModeData* editor = EditorModeData::Instance()) {
            // A level from the online list and a map from the editor are held in different slots.
            // If the slot is empty the name stays empty, and the label is cleared below.
            const auto& map = mode == PlayMode::OnlineLevel ? editor->currentOnlineEditorLevel : editor->currentEditorMap;
            if (map) name = map->mapName;
        }
        lbMapName->setText(name);
    }
    // Writes a score of 0 and fills in the best score before the first point is made.
    ShowScore(0, 0);
    // The listener reports changes only, so the state the game is already in has to be applied
    // here or the groups would keep the visibility create() gave them.
    if (gameController) OnGameStateChange(gameController->State());
}

void IngameUIController::onDestroy() {
    Hook<IIngameUI>::clear(this);
    // The taken keys are a setting shared by the whole interface. Left in place, Left and Right
    // would stay closed to button navigation after this hud is gone.
    wd::KeyboardNavigation::setKeysTaken({});
    if (gameController) {
        gameController->OnStateChange.remove(stateListener_);
        gameController->score.OnScoreChange.remove(scoreListener_);
        // The callback captured this hud as a plain pointer, and the controller may write a count
        // after the hud is destroyed.
        gameController->lbCount.setText = nullptr;
    }
}

// The playing states set the whole list of groups instead of only what differs, so the view is
// right whichever state came before, including a return from pause or a restart from the results.
void IngameUIController::OnGameStateChange(GAMESTATE state) {
    const PlayMode mode = playMode();
    // The pause button only where it can pause: not on the pause panel or the results.
    show(btnOption, state == GAMESTATE::PREGAME_READY || state == GAMESTATE::PREGAME_PROPS || state == GAMESTATE::SIMULATING);
    switch (state) {
    case GAMESTATE::PREGAME_READY:
        show(score, true);
        show(simulating, true);
        show(endgame, false);
        show(pause, false);
        show(groupBottomPropPlacing, false);
        show(groupBottomSimulating, false);
        show(groupReady, true);
        // The ready group is shown as a whole, but the props button inside it follows the
        // controller's flag.
        if (gameController) show(buttonProp, gameController->propsButton.visible);
        // A quick restart can come within the half second before the results open. Without this
        // stop the results would appear over the new run.
        if (resultsRoutine_) stopRoutine(resultsRoutine_);
        resultsRoutine_ = 0;
        if (pBar) pBar->prepare();
        break;
    case GAMESTATE::PREGAME_PROPS:
        show(score, true);
        show(simulating, true);
        show(endgame, false);
        show(pause, false);
        show(groupBottomPropPlacing, true);
        show(groupBottomSimulating, false);
        show(groupReady, false);
        if (pBar) pBar->propsplacing();
        break;
    case GAMESTATE::SIMULATING:
        // Overrides the line above the switch: a run on an online level shows no pause button.
        if (mode == PlayMode::OnlineLevel) show(btnOption, false);
        show(score, true);
        show(simulating, true);
        show(endgame, false);
        show(pause, false);
        show(groupBottomPropPlacing, false);
        show(groupBottomSimulating, true);
        show(groupReady, false);
        if (pBar) pBar->simulating();
        break;
    case GAMESTATE::POSTGAME:
        // Only the score and the count go at once. The run's bottom groups stay until
        // showResultsLater() swaps them for the results.
        show(score, false);
        show(countGroup, false);
        if (auto* services = Hook<IServicesBridge>::get()) services->ShowInterstitial();
        // At most one results routine may be waiting, so an earlier one is stopped before its
        // handle is overwritten.
        if (resultsRoutine_) stopRoutine(resultsRoutine_);
        resultsRoutine_ = startRoutine(showResultsLater());
        break;
    case GAMESTATE::PAUSE:
        show(simulating, false);
        show(endgame, false);
        show(pause, true);
        wd::KeyboardNavigation::focus(btnResume.get()); // Return or A resumes
        break;
    case GAMESTATE::JUST_LOADED: break;
    }
    // Comes after the switch because the hint depends on the new state and on the revival panel,
    // not on the state before.
    updateHint();
}

// The wait is in real seconds, so slowed or stopped game time does not hold the results back. The
// handle is cleared right after it, so that a later state change does not try to stop a routine
// that is already past its wait.
wd::Routine IngameUIController::showResultsLater() {
    co_await wd::realSeconds(0.5);
    resultsRoutine_ = 0;
    show(simulating, false);
    show(endgame, true);
    show(pause, false);
    GameController* gc = gameController.get();
    if (!gc) co_return;
    const Score& s = gc->score;
    // Best scores are kept for Normal play only and as 32-bit numbers. The total is capped first:
    // 3000000000 is passed as 2147483647, where a plain cast would turn it negative. This runs
    // before the results panel is filled, as that panel shows the best score too.
    if (playMode() == PlayMode::Normal) StatsManager::CheckBestScore(int32_t(std::min<int64_t>(s.totalScore, INT32_MAX)));
    if (endgameController)
        endgameController->show(s.totalScore, s.damageScore, s.airScore, s.flipScore, s.boneBreakScore, s.vehicleScore,
                                s.dismemberScore);
    if (RateGameUI* rate = rateGame.get()) rate->CheckShowRate();
    updateHint();
}

// The amount just won is not used, only the running total. The best score is read from the profile
// at each call and not compared with the total; it reads 0 when there is no profile or no level.
void IngameUIController::ShowScore(int64_t, int64_t total) {
    if (lbScore) lbScore->setText("Score [F5A623]" + std::to_string(total) + "[-]");
    if (!lbBest) return;
    const bool normal = playMode() == PlayMode::Normal;
    lbBest->gameObject().setActive(normal);
    if (!normal) return;
    const PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    const Level* level = gameController ? gameController->currentLevel.get() : nullptr;
    const int64_t best = profile && level ? profile->getBestScore(level->levelID) : 0;
    lbBest->setText("Best " + std::to_string(best));
}

// Receives every count text the controller sends. While an offer stands, the number goes to the
// revival panel and the count plate stays hidden, so that two counts are never shown together.
// Both the controller's flag and the panel itself must agree that there is an offer.
void IngameUIController::showCount(const std::string& t) {
    GameController* gc = gameController.get();
    const bool revival = gc && gc->isShowRevival && lightingRevival.get() && lightingRevival.get()->activeSelf();
    if (revival) {
        if (lbRevivalCount) lbRevivalCount->setText(t.empty() ? "" : "[F5A623]" + t + "[-]");
        show(countGroup, false);
        return;
    }
    if (lbCount) lbCount->setText(t);
    // An empty text is how the count is taken off the screen. The plate also stays hidden while
    // the controller marks its count as not visible.
    show(countGroup, !t.empty() && gc && gc->lbCount.visible);
}

void IngameUIController::ShowRevival() {
    show(lightingRevival, true);
    show(countGroup, false);
    // Clears the number left by an earlier offer until the controller sends the first count of
    // this one.
    if (lbRevivalCount) lbRevivalCount->setText("");
    // The offer does not change the game state, so no state handler would refresh the hint. It
    // must follow the switch above, since updateHint() looks at the panel's active flag.
    updateHint();
}

void IngameUIController::HideRevival() {
    show(lightingRevival, false);
    updateHint();
}

// Without a services bridge the revival is given at once. Otherwise it hangs on a rewarded ad,
// which can end in three ways: rewarded, closed early, or not shown at all. Each of them must
// clear adPending_ and let the count run on, or the offer would stay frozen.
void IngameUIController::ClickRevival() {
    GameController* gc = gameController.get();
    if (!gc || !gc->isShowRevival || adPending_) return;
    auto* services = Hook<IServicesBridge>::get();
    if (!services) {
        gc->Revival();
        return;
    }
    // Both flags are set before the ad is asked for. If a callback ran inside ShowRewarded(),
    // setting them afterwards would undo its clearing and block both buttons of the offer.
    adPending_ = true;
    gc->holdRevivalCount = true;
    // The revival is this scene's run: an ad that ends after the scene is gone revives nothing.
    const wd::Ref<IngameUIController> self(this);
    const bool shown = services->ShowRewarded(
        "revival",
        [self] {
            IngameUIController* hud = self.get();
            if (!hud) return;
            hud->adPending_ = false;
            if (GameController* g = hud->gameController.get()) {
                g->holdRevivalCount = false;
                // The offer is tested again because it may have ended while the ad was playing;
                // then there is nothing left to revive.
                if (g->isShowRevival) g->Revival();
            }
        },
        [self] {
            // Closed before the reward: the offer's count goes on where it was.
            IngameUIController* hud = self.get();
            if (!hud) return;
            hud->adPending_ = false;
            if (GameController* g = hud->gameController.get()) g->holdRevivalCount = false;
        });
    // No ad came up, so the hold is undone here. The count goes on and the player can press the
    // button again.
    if (!shown) {
        adPending_ = false;
        gc->holdRevivalCount = false;
    }
}

// Ignored while an ad is pending, so the offer cannot be turned down under an ad that may still
// bring its reward.
void IngameUIController::ClickRevivalNoThanks() {
    if (gameController && !adPending_) gameController->noThanksRevival();
}

// update() calls this in whatever state the game is when the focus is lost, so the states that can
// be paused are checked here and not by the callers.
void IngameUIController::ClickPause() {
    if (!gameController) return;
    const GAMESTATE s = gameController->State();
    if (s == GAMESTATE::SIMULATING || s == GAMESTATE::PREGAME_READY || s == GAMESTATE::PREGAME_PROPS) gameController->pauseGame();
}

void IngameUIController::ClickResume() {
    if (gameController && gameController->State() == GAMESTATE::PAUSE) gameController->resumeGame();
}

void IngameUIController::ClickRestart() {
    if (!gameController) return;
    // A paused game is resumed first, so that the reset does not begin from the pause state. From
    // a run or from the results the reset follows directly.
    if (gameController->State() == GAMESTATE::PAUSE) gameController->resumeGame();
    gameController->resetSimulate();
}

void IngameUIController::setHint(const std::string& t) {
    if (lbHint) lbHint->setText(t);
}

void IngameUIController::updateHint() {
    if (!gameController) return;
    // Remembered so that update() rewrites the hint only when the player changes between keyboard
    // and controller.
    hintDevice_ = wd::Input::lastDevice();
    const bool pad = hintDevice_ == wd::InputDevice::Gamepad;
    // The keys, or the controller's buttons when the controller was used last.
    const auto mark = [](const std::string& what) { return "[F5A623]" + what + "[-]"; };
    const auto k = [&](const char* keys, const char* buttons) { return mark(pad ? buttons : keys); };
    // The offer comes up while the game is in one of the ordinary states, so it has to be tested
    // before the switch or that state's keys would be shown instead.
    if (lightingRevival.get() && lightingRevival.get()->activeSelf()) {
        setHint(k("Y", "A") + " revive   " + k("Space or N", "B") + " no thanks");
        return;
    }
    switch (gameController->State()) {
    case GAMESTATE::PREGAME_READY:
        setHint(k("Hold Space", "Hold A or RT") + " to swing the power, release to launch   " + k("Left/Right", "LB/RB") +
                " pose   " + k("Esc", "Start") + " pause");
        break;
    case GAMESTATE::PREGAME_PROPS:
        setHint(pad ? mark("LB/RB") + " choose a place for a prop   " + mark("A") + " ready"
                    : mark("Tap a place") + " for a prop   " + mark("Ready") + " when they are placed");
        break;
    case GAMESTATE::SIMULATING: setHint(k("R", "Select") + " again   " + k("Esc", "Start") + " pause"); break;
    case GAMESTATE::PAUSE: setHint(""); break;
    case GAMESTATE::POSTGAME: setHint(k("R", "Select") + " try again   " + k("Esc", "B") + " menu"); break;
    case GAMESTATE::JUST_LOADED: setHint(""); break;
    }
}

// A controller cannot tap the places in the level: its shoulder buttons go round them, each
// opening that place's picker (the camera shows which).
void IngameUIController::choosePlacer(int step) {
    GameController* gc = gameController.get();
    Level* level = gc ? gc->currentLevel.get() : nullptr;
    if (!level || level->placers.empty()) return;
    const int count = int(level->placers.size());
    // A negative choice means none yet: with four placers the first step right gives 0 and the
    // first step left gives 3. After that the index wraps. From 0 a step of -1 gives -1 % 4 = -1,
    // then (-1 + 4) % 4 = 3; the added count is needed because % keeps the sign. An index left
    // from a longer list is brought back into range as well.
    placerChoice_ = placerChoice_ < 0 ? (step > 0 ? 0 : count - 1) : ((placerChoice_ + step) % count + count) % count;
    if (PropPlacer* placer = level->placers[size_t(placerChoice_)]) placer->Choose();
}

// The order of the blocks is the order of precedence. An open picker, a standing revival offer and
// an open rate prompt each return early, so the keys handled further down do nothing until they
// are gone.
void IngameUIController::update() {
    GameController* gc = gameController.get();
    if (!gc) return;
    // An open picker takes the keys, so the run's key hints would be stale until it closes.
    if (auto* shop = Hook<IIngameShop>::peek(); shop && shop->IsOpen()) {
        // The hint is cleared once, on the first pass with the picker open. The flag then tells
        // the first pass after closing to write it back.
        if (!hintHiddenForPicker_) setHint("");
        hintHiddenForPicker_ = true;
        wd::KeyboardNavigation::setKeysTaken({}); // the picker's tiles are walked with every arrow
        return;
    }
    // Left and Right pose the doll before the launch; they would also pull the focus onto a button.
    if (gc->State() == GAMESTATE::PREGAME_READY) wd::KeyboardNavigation::setKeysTaken({wd::Key::Left, wd::Key::Right});
    else wd::KeyboardNavigation::setKeysTaken({});
    if (hintHiddenForPicker_ || hintDevice_ != wd::Input::lastDevice()) {
        hintHiddenForPicker_ = false;
        updateHint();
    }
    using wd::Input;
    using wd::Key;
    using wd::PadButton;
    // A run the player turned away from (alt-tab) waits for them on the pause panel.
    if (Input::focusLost()) ClickPause();
    // Read after the focus check, so a pause made there counts at once. The value is then kept for
    // the rest of the pass: a press that moves the game on to the next state is not answered a
    // second time by that state's block below.
    const GAMESTATE state = gc->State();
    const bool revival = lightingRevival.get() && lightingRevival.get()->activeSelf();
    if (state == GAMESTATE::PREGAME_READY) {
        if (Input::getKeyDown(Key::Left) || Input::getPadButtonDown(PadButton::LeftShoulder)) gc->prevPose();
        if (Input::getKeyDown(Key::Right) || Input::getPadButtonDown(PadButton::RightShoulder)) gc->nextPose();
        // Waits until the game clock has passed half a second and launches only from the ready
        // state. The power is held between 0 and 1, so 1.5 launches at full power, and the -1 set
        // afterwards makes it happen once.
        if (autoLaunch_ >= 0 && wd::Time::time() > 0.5) {
            // The bar shows the power, as it would after a launch by hand.
            if (pBar) pBar->setValue(std::clamp(autoLaunch_, 0.0f, 1.0f));
            gc->startSimulate(std::clamp(autoLaunch_, 0.0f, 1.0f));
            autoLaunch_ = -1;
        }
    }
    if (state == GAMESTATE::PREGAME_PROPS) {
        if (Input::getPadButtonDown(PadButton::RightShoulder)) choosePlacer(1);
        if (Input::getPadButtonDown(PadButton::LeftShoulder)) choosePlacer(-1);
        // A that no focused button took: the props are placed (and that press swings nothing).
        if (Input::getPadButtonDown(PadButton::A)) {
            gc->readySimulate();
            if (wd::InputSystem* input = wd::InputSystem::current()) input->consumePad(PadButton::A);
        }
    }
    if (state == GAMESTATE::SIMULATING) {
        if ((Input::getKeyDown(Key::K) || Input::getPadButtonDown(PadButton::X)) && gc->useKitButton.visible) gc->UseKit();
        if ((Input::getKeyDown(Key::E) || Input::getPadButtonDown(PadButton::Y)) && gc->ejectButton.visible) gc->Eject();
    }
    if (revival) {
        // A is free here unless a focused button took it. Space, the key the run was launched
        // with, passes the offer by, as it skips the count-down before it.
        if (Input::getKeyDown(Key::Y) || Input::getPadButtonDown(PadButton::A)) ClickRevival();
        if (Input::getKeyDown(Key::N) || Input::getKeyDown(Key::Space) || Input::getPadButtonDown(PadButton::B))
            ClickRevivalNoThanks();
        // While the offer stands, restart, pause and menu keys are not read, so a press meant for
        // the offer cannot also leave the run.
        return;
    }
    // The rate prompt answers its own keys (Esc is Later) until it closes.
    if (RateGameUI* rate = rateGame.get(); rate && rate->IsOpen()) return;
    // Skipping needs the controller's counter to be set; before that, Space and A do nothing here
    // during a run. The revival block has already returned, so the same key cannot both refuse an
    // offer and skip the count.
    if (state == GAMESTATE::SIMULATING && gc->counter && (Input::getKeyDown(Key::Space) || Input::getPadButtonDown(PadButton::A)))
        gc->skipCountEndGame();
    const bool again = Input::getKeyDown(Key::R) || Input::getPadButtonDown(PadButton::Back);
    const bool back = Input::backDown();
    // A test play of the level being edited goes back to the editor.
    if (back && playMode() == PlayMode::Editor) gc->ClickEditLevel();
    else if (again && (state == GAMESTATE::SIMULATING || state == GAMESTATE::POSTGAME || state == GAMESTATE::PAUSE))
        ClickRestart();
    else if (back || Input::getKeyDown(Key::P) || Input::getPadButtonDown(PadButton::Start)) {
        // The same keys open and close the pause panel, depending on the state.
        if (state == GAMESTATE::PAUSE) ClickResume();
        else if (state == GAMESTATE::POSTGAME) {
            // From the results only the back key leads to the menu; P and Start are swallowed here
            // and do nothing.
            if (back) gc->ClickToMenu();
        } else ClickPause();
    }
}
