/*
 * Turns SDL events and injected input into one steady picture per frame. handleEvent and the
 * press, move and release calls queue what happened, and beginFrame replays that queue in order
 * into the held, down and up states, the touches, the scroll and the typed text. Input must
 * therefore be queued before beginFrame to be seen in that frame. The static Input functions read
 * the current InputSystem and give neutral answers when there is none.
 */
#include "platform/input/Input.h"

#include "platform/base/Log.h"
#include "platform/render/Screen.h"

#include <SDL.h>

#include <algorithm>

namespace wd {

namespace {
// The system constructed last; not owned.
InputSystem* gCurrent = nullptr;
// inputString returns a reference, so its empty answer has to outlive the call.
const std::string kEmpty;
} // namespace

// A stick or trigger counts as pressed past half way and as let go again below this, so a
// resting thumb that trembles round the middle does not press it over and over.
constexpr float kAxisPress = 0.5f;
constexpr float kAxisRelease = 0.3f;

InputSystem::InputSystem() { gCurrent = this; }
InputSystem::~InputSystem() {
    // A system constructed later may have taken the place, which must then stay.
    if (gCurrent == this) gCurrent = nullptr;
    // SDL may already be shut down here, so its functions are called only while their subsystem
    // runs.
    if (textInput_ && SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        for (auto& [id, controller] : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
}

InputSystem* InputSystem::current() { return gCurrent; }

void InputSystem::pressKey(Key key) { queue(Pending::KeyDown, int(key)); }
void InputSystem::releaseKey(Key key) { queue(Pending::KeyUp, int(key)); }
void InputSystem::moveMouse(Vec2 p) { queue(Pending::MouseMove, 0, p); }
void InputSystem::pressMouse(int button) { queue(Pending::MouseDown, button); }
void InputSystem::releaseMouse(int button) { queue(Pending::MouseUp, button); }
void InputSystem::scroll(float notches) { queue(Pending::Wheel, 0, Vec2(0), notches); }
void InputSystem::touchDown(int id, Vec2 p) { queue(Pending::FingerDown, id, p); }
void InputSystem::touchMove(int id, Vec2 p) { queue(Pending::FingerMove, id, p); }
void InputSystem::touchUp(int id) { queue(Pending::FingerUp, id); }
void InputSystem::typeText(const std::string& utf8) { queue(Pending::Text, 0, Vec2(0), 0, utf8); }
// Injected pad input has its own pad id, so it is merged with real controllers like one more pad.
void InputSystem::pressPad(PadButton b) { queue(Pending::PadDown, int(b), Vec2(0), 0, {}, kInjectedPad); }
void InputSystem::releasePad(PadButton b) { queue(Pending::PadUp, int(b), Vec2(0), 0, {}, kInjectedPad); }
void InputSystem::movePadAxis(PadAxis a, float value) { queue(Pending::PadAxisMove, int(a), Vec2(0), value, {}, kInjectedPad); }
void InputSystem::loseFocus() { queue(Pending::FocusLost); }

float InputSystem::padAxis(PadAxis a) const {
    const int i = int(a);
    // Only the first entry of pads_ is read, and a pad gets an entry with its first button or axis
    // input.
    if (pads_.empty() || i < 0 || i >= kPadAxisCount) return 0;
    return pads_.begin()->second.axes[i];
}

// Counts opened controllers; the injected pad is not among them.
int InputSystem::padCount() const { return int(controllers_.size()); }

void InputSystem::consumePad(PadButton b) {
    const size_t i = padIndex(b);
    // hidden_ lasts until the next beginFrame, while consumed_ lasts until the button goes up, so
    // that its release can be hidden as well. A button no longer held has no release to come.
    hidden_[i] = true;
    if (padHeld_[i]) consumed_[i] = true;
}

void InputSystem::openController(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::warning(std::string("A game controller cannot be opened: ") + SDL_GetError());
        return;
    }
    // SDL announces a new controller by device index but names it by instance id in later events,
    // so the instance id is the key.
    const int id = int(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)));
    // SDL may announce a controller twice (at start and when it is plugged in); each open counts.
    if (controllers_.count(id)) {
        SDL_GameControllerClose(controller);
        return;
    }
    controllers_[id] = controller;
    const char* name = SDL_GameControllerName(controller);
    // SDL may know no name and return null, which must not be appended to a string.
    Log::info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
}

void InputSystem::closeController(int instanceId) {
    auto it = controllers_.find(instanceId);
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
    controllers_.erase(it);
    // The handle closes at once, but the buttons are let go in beginFrame, after input queued
    // earlier by the same controller.
    queue(Pending::PadGone, 0, Vec2(0), 0, {}, instanceId);
    Log::info("Game controller disconnected");
}

bool InputSystem::anyPadHolds(size_t button) const {
    for (const auto& [id, pad] : pads_)
        if (pad.held[button]) return true;
    return false;
}

// Merges all pads into one state: a button is held while any pad holds it. If two pads hold it and
// one lets go, padHeld_ stays true and no release is reported; that comes with the second.
void InputSystem::setPadButton(PadState& pad, size_t button, bool on) {
    if (pad.held[button] == on) return;
    const bool before = padHeld_[button];
    pad.held[button] = on;
    const bool after = on || anyPadHolds(button);
    padHeld_[button] = after;
    if (!before && after) {
        padDown_[button] = true;
        lastDevice_ = InputDevice::Gamepad;
    } else if (before && !after) {
        padUp_[button] = true;
        // The end of a press that was consumed stays hidden too.
        if (consumed_[button]) {
            consumed_[button] = false;
            hidden_[button] = true;
        }
    }
}

// Derives the stick and trigger buttons from the axes, so they go through the same merging and
// consuming as real buttons.
void InputSystem::readAxes(PadState& pad) {
    const auto hysteresis = [&](PadButton b, float amount) {
        const size_t i = padIndex(b);
        // An amount of 0.5 presses; falling to 0.4 keeps the press, and 0.3 ends it. Climbing back
        // to 0.4 does not press again.
        setPadButton(pad, i, pad.held[i] ? amount > kAxisRelease : amount >= kAxisPress);
    };
    const float x = pad.axes[int(PadAxis::LeftX)], y = pad.axes[int(PadAxis::LeftY)];
    hysteresis(PadButton::StickLeft, -x);
    hysteresis(PadButton::StickRight, x);
    // SDL's stick Y grows downwards, so up is the negative side.
    hysteresis(PadButton::StickUp, -y);
    hysteresis(PadButton::StickDown, y);
    hysteresis(PadButton::LeftTrigger, pad.axes[int(PadAxis::LeftTrigger)]);
    hysteresis(PadButton::RightTrigger, pad.axes[int(PadAxis::RightTrigger)]);
}

void InputSystem::setTextInputActive(bool active) {
    if (active == textInput_) return;
    // Remembered even without SDL video, so the early return and the destructor know the state
    // asked for.
    textInput_ = active;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (active) SDL_StartTextInput();
        else SDL_StopTextInput();
    }
}

void InputSystem::handleEvent(const SDL_Event& e, int windowHeight) {
    const float ratio = Screen::pixelRatio();
    // SDL counts window Y from the top, the screen here from the bottom, in pixels. At height 600
    // and ratio 2, a Y of 100 becomes (600 - 100) * 2 = 1000.
    auto toScreen = [&](int x, int y) { return Vec2(float(x) * ratio, float(windowHeight - y) * ratio); };
    auto button = [](uint8_t b) {
        return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1;
    };
    switch (e.type) {
    case SDL_KEYDOWN:
        // Auto-repeat is dropped; the key is already held.
        if (!e.key.repeat) queue(Pending::KeyDown, int(e.key.keysym.scancode));
        break;
    case SDL_KEYUP: queue(Pending::KeyUp, int(e.key.keysym.scancode)); break;
    case SDL_MOUSEMOTION:
        // SDL also makes mouse events out of touches; taking them would count a finger twice.
        if (e.motion.which != SDL_TOUCH_MOUSEID) queue(Pending::MouseMove, 0, toScreen(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && button(e.button.button) >= 0) {
            // The position goes first, because the press starts its touch at mouse_, which may be
            // out of date without a motion event.
            queue(Pending::MouseMove, 0, toScreen(e.button.x, e.button.y));
            queue(e.type == SDL_MOUSEBUTTONDOWN ? Pending::MouseDown : Pending::MouseUp, button(e.button.button));
        }
        break;
    case SDL_MOUSEWHEEL: {
        // The precise value carries fractions of a notch; the whole number serves when it is 0.
        float y = e.wheel.preciseY != 0 ? e.wheel.preciseY : float(e.wheel.y);
        // Flipped means that the system reversed the direction, so the sign is turned back.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
        queue(Pending::Wheel, 0, Vec2(0), y);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger coordinates run from 0 to 1 with Y from the top: 0.25 on a screen 800 high
        // becomes 600.
        Vec2 p(e.tfinger.x * float(Screen::width()), (1.0f - e.tfinger.y) * float(Screen::height()));
        // The SDL id has 64 bits; the mask makes it a non-negative int.
        int id = int(e.tfinger.fingerId & 0x7fffffff);
        queue(e.type == SDL_FINGERDOWN ? Pending::FingerDown
              : e.type == SDL_FINGERUP ? Pending::FingerUp
                                       : Pending::FingerMove,
              id, p);
        break;
    }
    case SDL_TEXTINPUT: queue(Pending::Text, 0, Vec2(0), 0, e.text.text); break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) loseFocus();
        break;
    case SDL_CONTROLLERDEVICEADDED: openController(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: closeController(e.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        // Input from a controller that is not open is dropped, so it cannot create a pad after its
        // removal.
        if (e.cbutton.button < kPadRawButtonCount && controllers_.count(e.cbutton.which))
            queue(e.type == SDL_CONTROLLERBUTTONDOWN ? Pending::PadDown : Pending::PadUp, e.cbutton.button, Vec2(0), 0, {},
                  e.cbutton.which);
        break;
    case SDL_CONTROLLERAXISMOTION:
        // The axis runs from -32768 to 32767, so its lowest value would fall just under -1 without
        // the clamp.
        if (e.caxis.axis < kPadAxisCount && controllers_.count(e.caxis.which))
            queue(Pending::PadAxisMove, e.caxis.axis, Vec2(0), std::clamp(float(e.caxis.value) / 32767.0f, -1.0f, 1.0f), {},
                  e.caxis.which);
        break;
    default: break;
    }
}

// Finds a touch still in progress. Finished ones are passed over, so an id used again within the
// same frame starts a new touch. The mouse flag keeps the mouse's touch 0 apart from a finger with
// id 0.
Touch* InputSystem::findTouch(int id, bool mouse) {
    for (Touch& t : touches_)
        if (t.fingerId == id && t.fromMouse == mouse && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            return &t;
    return nullptr;
}

void InputSystem::letGoOfEverything() {
    // Cleared without setting up_, so a key lost with the focus does not read as released by the
    // player.
    held_.reset();
    for (int b = 0; b < 3; ++b) mouseHeld_[b] = false;
    // Canceled touches stay visible for this frame; the next beginFrame removes them.
    for (Touch& t : touches_) t.phase = TouchPhase::Canceled;
    fingers_.clear();
    // A controller's held buttons stay held (it still works without the focus), but their press
    // does nothing more: they go up unseen.
    for (size_t b = 0; b < size_t(kPadButtonCount); ++b)
        if (padHeld_[b]) consumed_[b] = true;
}

// Clears what lasts a single frame, then replays the queue. Held keys, buttons and unfinished
// touches carry over.
void InputSystem::beginFrame() {
    focusLost_ = false;
    down_.reset();
    up_.reset();
    for (int b = 0; b < 3; ++b) mouseDown_[b] = mouseUp_[b] = false;
    padDown_.reset();
    padUp_.reset();
    hidden_.reset();
    scrollDelta_ = Vec2(0, 0);
    typed_.clear();
    // A finished touch has been visible for its one frame and goes now.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                   touches_.end());
    // Start positions of the carried touches, by index. The replay only appends to touches_, so
    // the indices stay valid.
    std::vector<Vec2> before;
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        before.push_back(t.position);
    }
    const size_t carried = touches_.size();

    // The window system lets go of the keys held when the focus goes, just before it says the
    // focus went: those releases are the focus loss's, not the player's.
    size_t focusGoneAt = 0;
    // One past the last focus loss, or 0 without one.
    for (size_t i = 0; i < pending_.size(); ++i)
        if (pending_[i].kind == Pending::FocusLost) focusGoneAt = i + 1;
    for (size_t i = 0; i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        const size_t code = size_t(p.code);
        // With a KeyUp at 0 and the loss at 1, focusGoneAt is 2 and the KeyUp is skipped since 1 <
        // 2. letGoOfEverything then drops the key.
        if (i + 1 < focusGoneAt && (p.kind == Pending::KeyUp || p.kind == Pending::MouseUp)) continue;
        switch (p.kind) {
        case Pending::FocusLost:
            focusLost_ = true;
            letGoOfEverything();
            break;
        case Pending::KeyDown:
            lastDevice_ = InputDevice::Keyboard;
            if (p.code > 0 && p.code < kKeyCount) {
                // A key pressed and released within one frame sets both down_ and up_, though it
                // is not held at the end.
                if (!held_[code]) down_[code] = true;
                held_[code] = true;
            }
            break;
        case Pending::KeyUp:
            // A release without a press on record is ignored, such as one that arrives after a
            // focus loss.
            if (p.code > 0 && p.code < kKeyCount && held_[code]) {
                held_[code] = false;
                up_[code] = true;
            }
            break;
        case Pending::MouseMove:
            mouse_ = p.position;
            if (Touch* t = findTouch(0, true)) {
                t->position = p.position;
                // Began is kept, so a touch that starts and moves in one frame is still seen to
                // begin.
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            }
            break;
        case Pending::MouseDown:
            // Keyboard stands for the mouse and touch too; only a pad press selects Gamepad.
            lastDevice_ = InputDevice::Keyboard;
            if (p.code >= 0 && p.code < 3 && !mouseHeld_[code]) {
                mouseHeld_[code] = mouseDown_[code] = true;
                // The mouse is touch 0 while no finger is down.
                if (p.code == 0 && fingers_.empty() && !findTouch(0, true))
                    touches_.push_back(Touch{0, mouse_, Vec2(0), TouchPhase::Began, true});
            }
            break;
        case Pending::MouseUp:
            if (p.code >= 0 && p.code < 3 && mouseHeld_[code]) {
                mouseHeld_[code] = false;
                mouseUp_[code] = true;
                if (p.code == 0)
                    if (Touch* t = findTouch(0, true)) t->phase = TouchPhase::Ended;
            }
            break;
        // Several wheel events in a frame add up.
        case Pending::Wheel: scrollDelta_.y += p.amount; break;
        case Pending::FingerDown:
            lastDevice_ = InputDevice::Keyboard;
            if (!findTouch(p.code, false)) {
                // A finger takes over from the mouse: its touch is canceled, not ended, so it does
                // not read as a completed tap.
                if (Touch* m = findTouch(0, true)) m->phase = TouchPhase::Canceled;
                fingers_.push_back(p.code);
                touches_.push_back(Touch{p.code, p.position, Vec2(0), TouchPhase::Began, false});
            }
            break;
        case Pending::FingerMove:
            if (Touch* t = findTouch(p.code, false)) {
                t->position = p.position;
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            }
            break;
        case Pending::FingerUp:
            // Ends at the last known position; the one sent with the release is not used.
            if (Touch* t = findTouch(p.code, false)) t->phase = TouchPhase::Ended;
            // Once the list is empty, the mouse may start a touch again.
            fingers_.erase(std::remove(fingers_.begin(), fingers_.end(), p.code), fingers_.end());
            break;
        case Pending::Text: typed_ += p.text; break;
        case Pending::PadDown:
        case Pending::PadUp:
            // Only real buttons are taken here; stick and trigger buttons come from readAxes. The
            // first input of a pad creates its entry.
            if (p.code >= 0 && p.code < kPadRawButtonCount) setPadButton(pads_[p.pad], code, p.kind == Pending::PadDown);
            break;
        case Pending::PadAxisMove:
            if (p.code >= 0 && p.code < kPadAxisCount) {
                PadState& pad = pads_[p.pad];
                pad.axes[p.code] = p.amount;
                readAxes(pad);
            }
            break;
        case Pending::PadGone:
            if (auto it = pads_.find(p.pad); it != pads_.end()) {
                // Let go one by one before the entry is erased, so each press gets its release
                // unless another pad still holds the button.
                for (size_t b = 0; b < size_t(kPadButtonCount); ++b) setPadButton(it->second, b, false);
                pads_.erase(it);
            }
            // With the last controller gone the hints name the keys again.
            if (controllers_.empty()) lastDevice_ = InputDevice::Keyboard;
            break;
        }
    }
    pending_.clear();
    for (size_t i = 0; i < touches_.size(); ++i)
        touches_[i].deltaPosition = i < carried ? touches_[i].position - before[i] : Vec2(0);
}

bool Input::getKey(Key k) { return gCurrent && gCurrent->key(k); }
bool Input::getKeyDown(Key k) { return gCurrent && gCurrent->keyDown(k); }
bool Input::getKeyUp(Key k) { return gCurrent && gCurrent->keyUp(k); }
bool Input::getMouseButton(int b) { return gCurrent && gCurrent->mouseButton(b); }
bool Input::getMouseButtonDown(int b) { return gCurrent && gCurrent->mouseButtonDown(b); }
bool Input::getMouseButtonUp(int b) { return gCurrent && gCurrent->mouseButtonUp(b); }
Vec2 Input::mousePosition() { return gCurrent ? gCurrent->mousePosition() : Vec2(0); }
Vec2 Input::mouseScrollDelta() { return gCurrent ? gCurrent->scrollDelta() : Vec2(0); }
int Input::touchCount() { return gCurrent ? int(gCurrent->touches().size()) : 0; }
Touch Input::getTouch(int index) {
    // An index out of range gives a default Touch, so a count read before the list shrank does no
    // harm.
    if (!gCurrent || index < 0 || index >= int(gCurrent->touches().size())) return Touch{};
    return gCurrent->touches()[size_t(index)];
}
const std::string& Input::inputString() { return gCurrent ? gCurrent->typed() : kEmpty; }
bool Input::getPadButton(PadButton b) { return gCurrent && gCurrent->pad(b); }
bool Input::getPadButtonDown(PadButton b) { return gCurrent && gCurrent->padDown(b); }
bool Input::getPadButtonUp(PadButton b) { return gCurrent && gCurrent->padUp(b); }
float Input::padAxis(PadAxis a) { return gCurrent ? gCurrent->padAxis(a) : 0.0f; }
InputDevice Input::lastDevice() { return gCurrent ? gCurrent->lastDevice() : InputDevice::Keyboard; }
bool Input::focusLost() { return gCurrent && gCurrent->focusLost(); }
bool Input::backDown() { return getKeyDown(Key::Escape) || getPadButtonDown(PadButton::B); }

} // namespace wd
