/*
 * Builds the playback controls of the replay scene and turns clicks, keys and pad buttons into
 * calls on the ReplayManager. create lays out the widgets; the first update sets up the run and
 * its recording, and each update handles input and then refreshes the widgets from the manager's
 * state. Playback speed goes through the global time scale, which is zero while paused, so the
 * methods here that play or pause call applyTimeScale afterwards. The watch_ copy supplies the
 * recording, its name and the scene to return to.
 */
#include "ui/ReplayUIController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "camera/IngameCamera.h"
#include "core/GameController.h"
#include "core/RunReplay.h"
#include "hud/SaveReplayPrompt.h"
#include "online/ReplayCodePanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIAnchor.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "replay/ReplayHighlight.h"
#include "replay/ReplayManager.h"
#include "replay/ScoreReplayElement.h"
#include "ui/GameScenes.h"
#include "ui/ReplayExportPanel.h"
#include "ui/ReplaySceneExport.h"
#include "ui/MenuReturn.h"
#include "ui/UIReplayList.h"

namespace {

using Side = wd::UIAnchor::Side;

wd::Button* button(wd::Transform* parent, const std::string& name, const std::string& text, float width, wd::Vec2 at,
                   std::function<void()> action, bool primary = false) {
    wd::Button* b = wd::UIBuilder::button(parent, name, text, {width, 48}, primary);
    b->transform().setLocalPosition(wd::Vec3(at, 0));
    b->clicked.add(std::move(action));
    return b;
}

// Below 1 the speed is worded as a fraction from its rounded reciprocal: 0.25 gives 1 / 0.25 = 4,
// so "1/4x". From 1 up the decimals are cut, so 2 gives "2x". Zero must not reach this, because of
// the division.
std::string speedText(float speed) {
    if (speed >= 1) return std::to_string(int(speed)) + "x";
    return "1/" + std::to_string(int(std::lround(1 / speed))) + "x";
}

// Minutes, seconds and hundredths, cut and not rounded: 75.5 s gives whole = 75, so 75 / 60 = 1,
// 75 % 60 = 15 and a rest of 0.5, which reads 1:15.50.
std::string clock(float seconds) {
    char text[16];
    const int whole = int(seconds);
    std::snprintf(text, sizeof text, "%d:%02d.%02d", whole / 60, whole % 60, int((seconds - float(whole)) * 100));
    return text;
}

// Accepts a null button and one without a label, so refresh can pass its references on unchecked.
void setButtonText(wd::Button* b, const std::string& text) {
    if (wd::Label* label = b ? b->getComponentInChildren<wd::Label>() : nullptr) label->setText(text);
}

wd::Camera* runCamera() {
    IngameCamera* camera = IngameCamera::Instance();
    return camera ? camera->getComponent<wd::Camera>() : nullptr;
}

} // namespace

// The widgets hang under the root object that also carries this component, which is why the click
// handlers can capture `ui` as a plain pointer.
ReplayUIController* ReplayUIController::create(GameController* gc, ReplaysData::Watch watch) {
    const wd::Theme& theme = wd::Theme::current();
    wd::UIRoot* root = wd::UIRoot::create("ReplayUI");
    auto* ui = root->gameObject().addComponent<ReplayUIController>();
    ui->gc_.reset(gc);
    ui->watch_ = std::move(watch);
    wd::Transform* r = &root->transform();

    // Dark plates keep the texts readable over a bright sky.
    auto plate = [](wd::Transform* at, const char* name, wd::Vec2 size) {
        wd::UISprite* back = wd::UIBuilder::panel(at, name, size);
        back->color.a = 0.85f;
        return &back->transform();
    };
    wd::Transform* top = plate(wd::UIBuilder::anchored(r, "Top", Side::Top, {0, -40}), "TitlePlate", {520, 54});
    // An empty name marks a recording that has not been saved yet; the same test decides below
    // which of Save and Share is offered.
    const std::string name = ui->watch_.name.empty() ? "Last run" : ui->watch_.name;
    ui->title_.reset(wd::UIBuilder::label(top, "Title", "Replay: " + name, theme.headingSize));
    ui->title_->fontStyle = wd::FontStyle::Bold;
    wd::Transform* corner = plate(wd::UIBuilder::anchored(r, "ScoreCorner", Side::TopLeft, {150, -40}), "ScorePlate", {260, 54});
    // The last run's recording can be kept from here too; a saved one has its name already, and
    // can be shared under a code. Either goes out as an animated picture.
    wd::Transform* right = wd::UIBuilder::anchored(r, "SaveCorner", Side::TopRight, {-120, -44});
    ui->share_.reset(button(right, "ShareButton", "Share", 200, {0, 0}, [ui] { ReplayCodePanel::ShowShare(ui->watch_.name); }));
    if (ui->watch_.name.empty()) {
        // Share and Save occupy the same spot, so Share stays hidden until the save prompt has
        // supplied a name.
        ui->share_->gameObject().setActive(false);
        ui->save_.reset(button(right, "SaveReplayButton", "Save replay", 200, {0, 0}, [ui] { ui->OpenSavePrompt(); }));
    }
    button(right, "ExportButton", "Export", 200, {0, -60}, [ui] { ui->Export(); });
    ui->score_.reset(wd::UIBuilder::label(corner, "Score", "Score: 0", theme.headingSize));

    wd::Transform* bottom = wd::UIBuilder::anchored(r, "Controls", Side::Bottom, {0, 96});
    wd::UISprite* controls = wd::UIBuilder::panel(bottom, "ControlsPanel", {1220, 176});
    controls->color.a = 0.92f;
    wd::Transform* p = &controls->transform();
    ui->bar_.reset(wd::UIBuilder::slider(p, "TimeBar", 960));
    ui->bar_->transform().setLocalPosition({-110, 52, 0});
    // The slider runs from 0 to 1, so 0.25 in a replay of 12 s seeks to 3 s. refresh moves the bar
    // as well, and settingBar_ keeps that movement from being taken for a seek by the player.
    ui->bar_->onChange.add([ui](float value) {
        if (!ui->settingBar_) ui->Seek(value * (ui->Manager() ? ui->Manager()->ReplayLength() : 0));
    });
    ui->time_.reset(wd::UIBuilder::label(p, "Time", "0:00.00 / 0:00.00", theme.smallSize));
    ui->time_->transform().setLocalPosition({485, 52, 0});

    float x = -595;
    // Returns the centre for a control of the given width and moves x past it plus a gap of 12.
    // The first button, 110 wide, is centred at -595 + 55 = -540 and leaves x at -473, so the next
    // one, 130 wide, sits at -408. The order of the calls is therefore the order on screen.
    auto next = [&x](float width) {
        const float at = x + width / 2;
        x += width + 12;
        return wd::Vec2(at, -8);
    };
    button(p, "BackButton", "Back", 110, next(110), [ui] { ui->Back(); });
    button(p, "RestartButton", "Restart", 130, next(130), [ui] { ui->Restart(); });
    button(p, "FrameBackButton", "< Frame", 130, next(130), [ui] { ui->StepFrames(-1); });
    ui->play_.reset(button(
        p, "PlayButton", "Pause", 130, next(130), [ui] { ui->TogglePlay(); }, true));
    button(p, "FrameOnButton", "Frame >", 130, next(130), [ui] { ui->StepFrames(1); });
    button(p, "SlowerButton", "Slower", 110, next(110), [ui] { ui->SetSpeedIndex(ui->speedIndex_ - 1); });
    ui->speed_.reset(wd::UIBuilder::label(p, "Speed", "1x", theme.bodySize));
    ui->speed_->fontStyle = wd::FontStyle::Bold;
    ui->speed_->transform().setLocalPosition(wd::Vec3(next(60), 0));
    button(p, "FasterButton", "Faster", 110, next(110), [ui] { ui->SetSpeedIndex(ui->speedIndex_ + 1); });
    ui->camera_.reset(button(p, "CameraButton", "Camera: follow", 190, next(190), [ui] { ui->SetFreeCamera(!ui->freeCamera_); }));
    ui->hint_.reset(wd::UIBuilder::label(p, "Hint", "", theme.smallSize, theme.mutedText));
    ui->hint_->transform().setLocalPosition({0, -64, 0});
    // handleInput reads the arrows and Space for playback, so they are claimed here from the
    // keyboard navigation, which would otherwise compete for them.
    wd::KeyboardNavigation::setKeysTaken({wd::Key::Left, wd::Key::Right, wd::Key::Up, wd::Key::Down, wd::Key::Space});
    wd::KeyboardNavigation::focus(ui->play_.get());
    return ui;
}

// Null once the game controller is gone or while it has no manager, so callers ask again each time
// and check the result.
ReplayManager* ReplayUIController::Manager() const {
    GameController* gc = gc_.get();
    return gc ? gc->replayManager.get() : nullptr;
}

// On the first frame: the controller has spawned the level and the first cast by then.
void ReplayUIController::setUp() {
    // Set before the checks, so a missing controller or manager is not tried again on later
    // frames.
    setUp_ = true;
    GameController* gc = gc_.get();
    ReplayManager* manager = Manager();
    if (!gc || !manager) return;
    if (watch_.run) RunReplay::rebuildRun(*gc, *watch_.run);
    // An existing score element is reused and only pointed at this label, so a second one is not
    // added.
    if (auto* score = gc->gameObject().getComponent<ScoreReplayElement>()) score->lblScoreReplay = score_;
    else gc->gameObject().addComponent<ScoreReplayElement>()->lblScoreReplay = score_;
    manager->SetReplay(watch_.replay);
    manager->Play(true);
    // Restart uses the same Play(true) to begin again, so the start time has to be set after it or
    // it would be lost.
    manager->SetReplayTime(watch_.startTime);
    // Finds the step closest to the requested speed; on a tie the earlier one wins. The index is
    // set after Play because SetSpeedIndex also applies the time scale, which depends on whether
    // the manager is playing.
    const auto nearest = std::min_element(kSpeeds.begin(), kSpeeds.end(), [&](float a, float b) {
        return std::abs(a - watch_.speed) < std::abs(b - watch_.speed);
    });
    SetSpeedIndex(int(nearest - kSpeeds.begin()));
}

// Gives the speed of the current step while playing, and zero when paused or without a manager. It
// reads the play state at the moment of the call, so it belongs after Play or Pause, not before.
void ReplayUIController::applyTimeScale() {
    ReplayManager* manager = Manager();
    // The replay's clock runs on game time, so particles, sounds and the replay slow down together.
    wd::Time::setTimeScale(manager && manager->IsPlaying() ? Speed() : 0.0f);
}

void ReplayUIController::TogglePlay() {
    ReplayManager* manager = Manager();
    if (!manager) return;
    if (manager->IsPlaying()) manager->Pause();
    else manager->Play(false);
    applyTimeScale();
}

// The index is clamped, so Slower on the first step and Faster on the last change nothing. The
// manager's own speed is held at 1 because the time scale already carries the speed; setting both
// would count it twice and turn 1/4 into 1/16.
void ReplayUIController::SetSpeedIndex(int index) {
    speedIndex_ = std::clamp(index, 0, int(kSpeeds.size()) - 1);
    if (ReplayManager* manager = Manager()) manager->SetReplaySpeed(1);
    applyTimeScale();
}

// Pauses first, so that playback does not run on from the frame stepped to. A negative count goes
// back, by kFrame seconds for each frame.
void ReplayUIController::StepFrames(int frames) {
    ReplayManager* manager = Manager();
    if (!manager) return;
    manager->Pause();
    applyTimeScale();
    Seek(manager->ReplayTime() + float(frames) * kFrame);
}

void ReplayUIController::Seek(float time) {
    if (ReplayManager* manager = Manager()) manager->SetReplayTime(time);
}

// Lands kBeforeHit seconds ahead of the hit so that the run-up is seen; a hit earlier than that is
// shown from time 0.
void ReplayUIController::ShowBiggestHit() {
    if (watch_.replay) Seek(std::max(0.0f, ReplayHighlight::biggestHit(*watch_.replay) - kBeforeHit));
}

// Leaves speedIndex_ alone, so the replay begins again at the speed already chosen, also when it
// was paused or had ended.
void ReplayUIController::Restart() {
    if (ReplayManager* manager = Manager()) manager->Play(true);
    applyTimeScale();
}

void ReplayUIController::SetFreeCamera(bool free) {
    freeCamera_ = free;
    ReplayManager* manager = Manager();
    IngameCamera* follow = IngameCamera::Instance();
    // Two things move the camera: the recorded track for its path and the follow component. Both
    // are held while the camera is free, since either one would work against the player's panning.
    if (manager && manager->Player() && follow) manager->Player()->setPaused(manager->PathOf(follow->transform()), free);
    if (follow) follow->setEnabled(!free);
}

void ReplayUIController::OpenSavePrompt() {
    ReplayManager* manager = Manager();
    if (!manager || !watch_.replay) return;
    manager->Pause();
    applyTimeScale();
    // The suggestion stays "Replay" unless the run names its level. With a name the score is
    // added, cut to a whole number: "Saw Corridor" and 1234.7 suggest "Saw Corridor 1234".
    std::string suggested = "Replay";
    if (watch_.run && watch_.run->LevelName)
        suggested = *watch_.run->LevelName + " " + std::to_string(int64_t(watch_.run->Score));
    // The prompt can outlast this controller, so its callback holds a Ref and checks it before
    // touching the widgets.
    wd::Ref<ReplayUIController> self(this);
    SaveReplayPrompt::Show(watch_.replay, watch_.run, suggested, [self](const std::string& name) {
        ReplayUIController* ui = self.get();
        if (!ui) return;
        // The Share and Export handlers read watch_.name when clicked, so from here on they use
        // the new name.
        ui->watch_.name = name;
        if (wd::Label* title = ui->title_.get()) title->setText("Replay: " + name);
        if (wd::Button* save = ui->save_.get()) save->gameObject().setActive(false);
        if (wd::Button* share = ui->share_.get()) share->gameObject().setActive(true);
        wd::KeyboardNavigation::focus(ui->play_.get());
    });
}

void ReplayUIController::Back() {
    // A second Back while the scene change is under way does nothing.
    if (leaving_) return;
    leaving_ = true;
    wd::Time::setTimeScale(1);
    wd::KeyboardNavigation::setKeysTaken({});
    const std::string to = watch_.returnScene.empty() ? scenes::kMenu : watch_.returnScene;
    // Clears the list's entry only; `to` was taken from this controller's own copy and is not
    // affected.
    if (ReplaysData* list = ReplaysData::Instance()) list->watching.reset();
    // From the replay list the menu opens on it again.
    if (to == scenes::kMenu)
        if (MenuReturn* pages = MenuReturn::Instance()) pages->SetPending(std::make_unique<ReplayListScreen>());
    scenes::goTo(to);
}

void ReplayUIController::Export() {
    ReplayManager* manager = Manager();
    wd::Camera* camera = runCamera();
    // A missing camera or recording makes the button do nothing, and no panel opens.
    if (!manager || !camera || !watch_.replay) return;
    ReplaySceneExport::Show(*manager, *camera, watch_.name, ReplayHighlight::biggestHit(*watch_.replay));
}

void ReplayUIController::handleInput() {
    // A panel over the scene has the keys.
    if (SaveReplayPrompt::current() || ReplayExportPanel::current() || ReplayCodePanel::current()) return;
    using wd::Input;
    using wd::Key;
    using wd::PadButton;
    ReplayManager* manager = Manager();
    if (!manager) return;
    auto pad = [](PadButton b) { return Input::getPadButtonDown(b); };
    if (Input::getKeyDown(Key::Space) || pad(PadButton::X)) TogglePlay();
    // Right and left in the same frame cancel out: 1 - 1 = 0, and the replay does not move.
    const int step = (Input::getKeyDown(Key::Right) || pad(PadButton::DpadRight) ? 1 : 0) -
                     (Input::getKeyDown(Key::Left) || pad(PadButton::DpadLeft) ? 1 : 0);
    // Paused, the arrows step a frame; playing, they jump a second.
    if (step != 0) {
        if (manager->IsPlaying()) Seek(manager->ReplayTime() + float(step));
        else StepFrames(step);
    }
    if (Input::getKeyDown(Key::Up) || pad(PadButton::RightShoulder)) SetSpeedIndex(speedIndex_ + 1);
    if (Input::getKeyDown(Key::Down) || pad(PadButton::LeftShoulder)) SetSpeedIndex(speedIndex_ - 1);
    if (Input::getKeyDown(Key::C) || pad(PadButton::Y)) SetFreeCamera(!freeCamera_);
    if (Input::getKeyDown(Key::R) || pad(PadButton::Back)) Restart();
    if (Input::getKeyDown(Key::H) || pad(PadButton::RightStick)) ShowBiggestHit();
    if (Input::backDown()) Back();
    if (freeCamera_) moveFreeCamera();
}

// Pan and zoom of the free camera: a drag of the right mouse button or WASD, the wheel or
// Q / E, the right stick and the triggers.
void ReplayUIController::moveFreeCamera() {
    using wd::Input;
    using wd::Key;
    wd::Camera* camera = runCamera();
    if (!camera) return;
    // Unscaled time, because the scaled delta is zero while the replay is paused and the camera
    // must still move then.
    const float dt = wd::Time::unscaledDeltaTime();
    wd::Vec2 pan(float(Input::getKey(Key::D)) - float(Input::getKey(Key::A)),
                 float(Input::getKey(Key::W)) - float(Input::getKey(Key::S)));
    {
        pan += wd::Vec2(Input::padAxis(wd::PadAxis::RightX), -Input::padAxis(wd::PadAxis::RightY));
        float zoom = Input::padAxis(wd::PadAxis::RightTrigger) - Input::padAxis(wd::PadAxis::LeftTrigger);
        zoom += float(Input::getKey(Key::E)) - float(Input::getKey(Key::Q));
        zoom += Input::mouseScrollDelta().y * 4;
        // The exponential makes equal input change the size by an equal ratio, whatever the frame
        // rate. A zoom of 1 held for one second multiplies it by exp(-1.5), about 0.22, so a size
        // of 20 shrinks to about 4.5. The clamp keeps it between 3 and 80.
        camera->orthographicSize = std::clamp(camera->orthographicSize * std::exp(-zoom * dt * 1.5f), 3.0f, 80.0f);
        const wd::Vec2 mouse = Input::mousePosition();
        // The frame of the press is left out, so a drag is measured from where the button went
        // down and not from an older position.
        if (Input::getMouseButton(1) && !Input::getMouseButtonDown(1) && camera->pixelsPerUnit() > 0) {
            const wd::Vec2 drag = mouse - lastMouse_;
            // Pixels become world units: a drag of 50 px to the right at 100 px per unit moves the
            // camera 0.5 to the left, so the picture follows the pointer. The y part is added
            // instead of subtracted.
            camera->transform().setPosition(camera->transform().position() -
                                            wd::Vec3(drag.x, -drag.y, 0) / camera->pixelsPerUnit());
        }
        // Stored on each pass, with or without a drag, so the next difference covers one frame
        // only.
        lastMouse_ = mouse;
    }
    // The pan speed grows with the visible size, so it looks the same at each zoom: at size 10,
    // full input moves 10 units a second.
    camera->transform().setPosition(camera->transform().position() + wd::Vec3(pan, 0) * camera->orthographicSize * dt);
}

void ReplayUIController::refresh() {
    ReplayManager* manager = Manager();
    if (!manager) return;
    const float length = manager->ReplayLength();
    if (wd::Slider* bar = bar_.get()) {
        // The flag brackets setValue so that the slider's change handler, if it fires, does not
        // seek to the time just read.
        settingBar_ = true;
        // A recording of length zero shows an empty bar, which avoids dividing by zero.
        bar->setValue(length > 0 ? manager->ReplayTime() / length : 0);
        settingBar_ = false;
    }
    if (wd::Label* t = time_.get()) t->setText(clock(manager->ReplayTime()) + " / " + clock(length));
    if (wd::Label* s = speed_.get()) s->setText(speedText(Speed()));
    setButtonText(play_.get(), manager->IsPlaying() ? "Pause" : "Play");
    setButtonText(camera_.get(), freeCamera_ ? "Camera: free" : "Camera: follow");
    if (wd::Label* h = hint_.get()) {
        // The hint follows the device used last, so it changes wording when the player switches
        // between pad and keyboard.
        const bool pad = wd::Input::lastDevice() == wd::InputDevice::Gamepad;
        std::string text =
            pad ? "X play/pause   D-pad frame   LB/RB speed   R3 big hit   Y camera   Select restart   B back"
                : "Space play/pause   Left/Right frame   Up/Down speed   H big hit   C camera   R restart   Esc back";
        if (freeCamera_) text += pad ? "   Right stick pan, triggers zoom" : "   WASD or right drag pan, wheel zoom";
        h->setText(text);
    }
    // Played to the end: time stands still on the last pose until the player acts.
    if (!manager->IsPlaying() && wd::Time::timeScale() != 0) applyTimeScale();
}

// The refresh comes after the input, so the bar, clock and button texts already show the seeks and
// toggles of this frame.
void ReplayUIController::update() {
    if (!setUp_) setUp();
    handleInput();
    refresh();
}
