#pragma once
#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/input/Key.h"

#include <bitset>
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
// turns them, at the start of each frame, into the frame's state: for keys, mouse buttons and
// touches whether they went down this frame, are held, or went up this frame; the wheel's
// notches; the text typed. Events between two frames all count for the next frame, in order, so
// a press and release within one frame show as both went-down and went-up.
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

    // Text entry (an input field has focus): the window starts SDL text input.
    void setTextInputActive(bool active);
    bool textInputActive() const { return textInput_; }

    static InputSystem* current();

private:
    struct Pending {
        enum Kind { KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, Wheel, FingerDown, FingerMove, FingerUp, Text } kind;
        int code = 0;
        Vec2 position{0, 0};
        float amount = 0;
        std::string text;
    };
    static size_t index(Key k) { int i = int(k); return (i >= 0 && i < kKeyCount) ? size_t(i) : 0; }
    void queue(Pending::Kind kind, int code = 0, Vec2 position = Vec2(0), float amount = 0, std::string text = {}) {
        pending_.push_back(Pending{kind, code, position, amount, std::move(text)});
    }
    Touch* findTouch(int id, bool mouse);

    std::vector<Pending> pending_;
    std::bitset<kKeyCount> held_, down_, up_;
    bool mouseHeld_[3] = {false, false, false}, mouseDown_[3] = {false, false, false}, mouseUp_[3] = {false, false, false};
    Vec2 mouse_{0, 0};
    Vec2 scrollDelta_{0, 0};
    std::vector<Touch> touches_;
    std::vector<int> fingers_; // ids of the fingers down
    std::string typed_;
    bool textInput_ = false;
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
};

} // namespace wd
