#pragma once
#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/input/Key.h"
#include "platform/input/Pad.h"

#include <bitset>
#include <map>
#include <string>
#include <vector>

union SDL_Event;

namespace wd {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger (or the mouse's left button, which is touch 0 while no finger is down). Positions are
// pixels of the screen with the origin at the bottom-left and y up.
struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
    bool fromMouse = false;
};

// The input system gathers the window's events (or injected ones in tests and headless runs) and
// turns them, at the start of each frame, into the frame's state: for keys, mouse buttons, touches
// and game controller buttons whether they went down this frame, are held, or went up this frame;
// the wheel's notches; the controllers' axes; the text typed. Events between two frames all count
// for the next frame, in order, so a press and release within one frame show as both went-down and
// went-up. Every connected controller counts as one: a button is held while any controller holds it.
class InputSystem : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;

    int order() const override { return -1000; }
    void beginFrame() override;

    // From the window's event loop (`windowHeight` in window coordinates, for the y flip).
    void handleEvent(const SDL_Event& event, int windowHeight);

    // Injected input (tests, headless demos): positions in screen pixels, bottom-left origin.
    void pressKey(Key key);
    void releaseKey(Key key);
    void moveMouse(Vec2 position);
    void pressMouse(int button = 0);
    void releaseMouse(int button = 0);
    void scroll(float notches);
    void touchDown(int fingerId, Vec2 position);
    void touchMove(int fingerId, Vec2 position);
    void touchUp(int fingerId);
    void typeText(const std::string& utf8);
    // An injected controller of its own (tests): buttons and axes as SDL's controllers report them.
    void pressPad(PadButton button);
    void releasePad(PadButton button);
    void movePadAxis(PadAxis axis, float value);
    // The window lost the keyboard focus (alt-tab): what was held is let go without a release.
    void loseFocus();

    // Frame state (what Input:: reads).
    bool key(Key k) const { return held_[index(k)]; }
    bool keyDown(Key k) const { return down_[index(k)]; }
    bool keyUp(Key k) const { return up_[index(k)]; }
    bool mouseButton(int b) const { return b >= 0 && b < 3 && mouseHeld_[size_t(b)]; }
    bool mouseButtonDown(int b) const { return b >= 0 && b < 3 && mouseDown_[size_t(b)]; }
    bool mouseButtonUp(int b) const { return b >= 0 && b < 3 && mouseUp_[size_t(b)]; }
    Vec2 mousePosition() const { return mouse_; }
    Vec2 scrollDelta() const { return scrollDelta_; }
    const std::vector<Touch>& touches() const { return touches_; }
    const std::string& typed() const { return typed_; }
    bool pad(PadButton b) const { return padHeld_[padIndex(b)] && !consumed_[padIndex(b)]; }
    bool padDown(PadButton b) const { return padDown_[padIndex(b)] && !hidden_[padIndex(b)] && !consumed_[padIndex(b)]; }
    bool padUp(PadButton b) const { return padUp_[padIndex(b)] && !hidden_[padIndex(b)]; }
    // The first connected controller's axis (0 without one).
    float padAxis(PadAxis a) const;
    int padCount() const;
    InputDevice lastDevice() const { return lastDevice_; }
    // The window lost the focus this frame. Keys, buttons and the mouse held then were let go
    // without going up: a release the window system makes for a key still down under the
    // player's finger is no press of the player's, so it launches or clicks nothing.
    bool focusLost() const { return focusLost_; }

    // Held, consumed or not: for the one that consumed it.
    bool padHeldAtAll(PadButton b) const { return padHeld_[padIndex(b)]; }
    // A press that has done its work (a focused button took it): the rest of the game does not see
    // it go down, stay held or come up.
    void consumePad(PadButton b);

    // Text entry (an input field has focus): the window starts SDL text input.
    void setTextInputActive(bool active);
    bool textInputActive() const { return textInput_; }

    static InputSystem* current();

private:
    struct Pending {
        enum Kind {
            KeyDown,
            KeyUp,
            MouseMove,
            MouseDown,
            MouseUp,
            Wheel,
            FingerDown,
            FingerMove,
            FingerUp,
            Text,
            PadDown,
            PadUp,
            PadAxisMove,
            PadGone,
            FocusLost
        } kind;
        int code = 0;
        Vec2 position{0, 0};
        float amount = 0;
        std::string text;
        int pad = 0; // the controller's instance id
    };
    // One controller: what it holds (its own buttons and those read from its axes) and its axes.
    struct PadState {
        std::bitset<kPadButtonCount> held;
        float axes[kPadAxisCount] = {0, 0, 0, 0, 0, 0};
    };
    static constexpr int kInjectedPad = -1;
    static size_t index(Key k) {
        int i = int(k);
        return (i >= 0 && i < kKeyCount) ? size_t(i) : 0;
    }
    static size_t padIndex(PadButton b) {
        int i = int(b);
        return (i >= 0 && i < kPadButtonCount) ? size_t(i) : 0;
    }
    void queue(Pending::Kind kind, int code = 0, Vec2 position = Vec2(0), float amount = 0, std::string text = {}, int pad = 0) {
        pending_.push_back(Pending{kind, code, position, amount, std::move(text), pad});
    }
    Touch* findTouch(int id, bool mouse);
    void openController(int deviceIndex);
    void closeController(int instanceId);
    void setPadButton(PadState& pad, size_t button, bool on);
    void readAxes(PadState& pad);
    void letGoOfEverything();
    bool anyPadHolds(size_t button) const;

    std::vector<Pending> pending_;
    std::bitset<kKeyCount> held_, down_, up_;
    bool mouseHeld_[3] = {false, false, false}, mouseDown_[3] = {false, false, false}, mouseUp_[3] = {false, false, false};
    Vec2 mouse_{0, 0};
    Vec2 scrollDelta_{0, 0};
    std::vector<Touch> touches_;
    std::vector<int> fingers_; // ids of the fingers down
    std::string typed_;
    bool textInput_ = false;
    std::map<int, void*> controllers_; // SDL's open controllers by instance id
    std::map<int, PadState> pads_;     // by instance id
    std::bitset<kPadButtonCount> padHeld_, padDown_, padUp_, consumed_, hidden_;
    InputDevice lastDevice_ = InputDevice::Keyboard;
    bool focusLost_ = false;
};

// Static access to the current frame's input for game code.
class Input {
public:
    static bool getKey(Key k);
    static bool getKeyDown(Key k);
    static bool getKeyUp(Key k);
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static Vec2 mousePosition();
    static Vec2 mouseScrollDelta();
    static int touchCount();
    static Touch getTouch(int index);
    static const std::string& inputString();
    static bool getPadButton(PadButton b);
    static bool getPadButtonDown(PadButton b);
    static bool getPadButtonUp(PadButton b);
    static float padAxis(PadAxis a);
    static InputDevice lastDevice();
    static bool focusLost();
    // The player asked to go back this frame: Escape, or B on a controller.
    static bool backDown();
};

} // namespace wd
