/*
 * Steers one UI focus from keys and pad, and turns press and release on the focused button into a
 * hold and a click. update() works in a fixed order: yield to a text input, drop a stale focus,
 * step by direction, step by Tab, then start or end the hold, so a press acts on the focus this
 * frame's steps left. Candidates come from reachable(), which looks under the front scope or, with
 * none shown, under the UI roots. Focus, hold, repeat timer and taken keys are function-local
 * statics, so there is one of each for the whole program.
 */
#include "platform/ui/KeyboardNavigation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/Widget.h"

#include <algorithm>
#include <cmath>

namespace wd {

namespace {

// Plain pointers in the order the scopes were enabled; reachable() relies on that order when
// depths are equal.
std::vector<NavigationScope*>& scopes() {
    static std::vector<NavigationScope*> list;
    return list;
}

Ref<Button>& focusRef() {
    static Ref<Button> focused;
    return focused;
}

// The button that Return or A holds down, and which of them holds it.
enum class HeldBy { Nothing, Keys, Pad };

Ref<Button>& heldRef() {
    static Ref<Button> held;
    return held;
}

HeldBy& heldBy() {
    static HeldBy by = HeldBy::Nothing;
    return by;
}

// The direction held down for stepping on: which, and the time left to the next step.
struct Repeat {
    int direction = -1;
    float wait = 0;
};
constexpr float kRepeatDelay = 0.4f;
constexpr float kRepeatEvery = 0.12f;

Repeat& repeat() {
    static Repeat held;
    return held;
}

std::vector<Key>& keysTaken() {
    static std::vector<Key> keys;
    return keys;
}

bool reachableButton(Button* b) {
    if (!b->isActiveAndEnabled() || !b->interactable()) return false;
    Widget* w = b->target();
    return w && w->gameObject().activeInHierarchy() && w->width() > 0 && w->height() > 0;
}

// An inactive object ends the walk for its whole subtree. Parents come before their children, an
// order the stable sort keeps for buttons with equal centres.
void collectButtons(GameObject* object, std::vector<Button*>& out) {
    if (!object->activeInHierarchy()) return;
    if (Button* b = object->getComponent<Button>(); b && reachableButton(b)) out.push_back(b);
    for (Transform* child : object->transform().children()) collectButtons(&child->gameObject(), out);
}

Vec2 centreOf(Button* b) { return b->target()->uiCenter(); }

} // namespace

const std::vector<NavigationScope*>& NavigationScope::all() { return scopes(); }

int NavigationScope::depth() const {
    if (Widget* w = getComponent<Widget>()) return w->depth;
    // Starts from 0, so a scope with nothing but negative depths under it counts as 0.
    int best = 0;
    for (Widget* w : gameObject().getComponentsInChildren<Widget>()) best = std::max(best, w->depth);
    return best;
}

void NavigationScope::onEnable() { scopes().push_back(this); }
void NavigationScope::onDisable() { std::erase(scopes(), this); }

Button* KeyboardNavigation::focused() { return focusRef().get(); }

void KeyboardNavigation::setKeysTaken(std::vector<Key> keys) { keysTaken() = std::move(keys); }

void KeyboardNavigation::focus(Button* button) {
    if (Button* old = focusRef().get(); old && old != button) old->setFocused(false);
    focusRef().reset(button);
    if (button) button->setFocused(true);
}

std::vector<Button*> KeyboardNavigation::reachable() {
    std::vector<Button*> out;
    const NavigationScope* front = nullptr;
    // With >= the scope enabled last wins a tie: of two boxes at depth 10, the newer one gets the
    // keys.
    for (NavigationScope* s : scopes())
        if (s->isActiveAndEnabled() && (!front || s->depth() >= front->depth())) front = s;
    if (front) {
        collectButtons(&front->gameObject(), out);
    } else {
        for (UIRoot* root : UIRoot::all()) collectButtons(&root->gameObject(), out);
    }
    std::stable_sort(out.begin(), out.end(), [](Button* a, Button* b) {
        Vec2 pa = centreOf(a), pb = centreOf(b);
        if (std::fabs(pa.y - pb.y) > 8) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return out;
}

Button* KeyboardNavigation::neighbour(Button* from, Vec2 direction) {
    const Vec2 c = centreOf(from);
    Button* best = nullptr;
    float bestScore = 0;
    for (Button* b : reachable()) {
        if (b == from) continue;
        const Vec2 d = centreOf(b) - c;
        // The dot product is the distance along the axis, the cross product the distance off it.
        // Going right, a button at offset (100, 0) scores 100 and one at (60, 40) scores 60 + 2.5
        // * 40 = 160, so the farther but straighter one wins. Needing more than 4 units ahead
        // leaves out buttons that are practically level with this one.
        const float along = glm::dot(d, direction);
        if (along <= 4) continue;
        const float across = std::fabs(direction.x * d.y - direction.y * d.x);
        const float score = along + 2.5f * across; // prefer what lies straight ahead
        if (!best || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    return best;
}

void KeyboardNavigation::update(InputSystem& input, bool textInputSelected) {
    Button* current = focused();
    std::vector<Button*> list;
    // Built on first use and then kept for this call, so a frame without focus or input walks no
    // tree.
    auto reach = [&]() -> std::vector<Button*>& {
        if (list.empty()) list = reachable();
        return list;
    };
    auto reachableNow = [&](Button* b) { return std::find(reach().begin(), reach().end(), b) != reach().end(); };
    // The button held by Return or A is let go when the key comes up, and clicks only if it still
    // has the focus then (moving away, or its screen closing, takes the press back).
    auto letGo = [&](bool click) {
        Button* held = heldRef().get();
        // Cleared before the button is told, so whatever its letGo() sets off already finds no
        // hold.
        heldRef().reset();
        heldBy() = HeldBy::Nothing;
        if (held) held->letGo(click && held == focused() && reachableNow(held));
    };
    if (textInputSelected) {
        if (heldBy() != HeldBy::Nothing) letGo(false);
        return;
    }
    // A focus on a button that went away (its screen closed, a box opened above it) is dropped.
    if (current && !reachableNow(current)) {
        clearFocus();
        current = nullptr;
    }
    const struct {
        Key key;
        PadButton dpad, stick;
        Vec2 direction;
    } arrows[] = {{Key::Up, PadButton::DpadUp, PadButton::StickUp, {0, 1}},
                  {Key::Down, PadButton::DpadDown, PadButton::StickDown, {0, -1}},
                  {Key::Left, PadButton::DpadLeft, PadButton::StickLeft, {-1, 0}},
                  {Key::Right, PadButton::DpadRight, PadButton::StickRight, {1, 0}}};
    // A direction held on goes on stepping, after a pause, as a held key types on: long lists are
    // walked without tapping every step.
    int step = -1;
    for (int i = 0; i < 4; ++i) {
        const auto& a = arrows[i];
        // A taken key blocks just the keyboard side; the d-pad and stick still move the focus.
        const bool free = std::find(keysTaken().begin(), keysTaken().end(), a.key) == keysTaken().end();
        if ((free && input.keyDown(a.key)) || input.padDown(a.dpad) || input.padDown(a.stick)) {
            step = i;
            repeat() = Repeat{i, kRepeatDelay};
            break;
        }
    }
    if (step < 0 && repeat().direction >= 0) {
        const auto& a = arrows[repeat().direction];
        const bool free = std::find(keysTaken().begin(), keysTaken().end(), a.key) == keysTaken().end();
        if ((free && input.key(a.key)) || input.pad(a.dpad) || input.pad(a.stick)) {
            repeat().wait -= Time::unscaledDeltaTime();
            if (repeat().wait <= 0) {
                step = repeat().direction;
                // Adding instead of assigning keeps the overrun: a wait of 0.01 less a 0.016 s
                // frame is -0.006 and becomes 0.114, so steps keep their average pace.
                repeat().wait += kRepeatEvery;
            }
        } else {
            repeat() = Repeat{};
        }
    }
    if (step >= 0) {
        // With no focus yet, the first step just brings one up, whatever its direction.
        if (!current) {
            if (!reach().empty()) focus(reach().front());
        } else if (Button* next = neighbour(current, arrows[step].direction)) {
            focus(next);
        }
        current = focused();
    }
    if (input.keyDown(Key::Tab)) {
        auto& all = reach();
        if (!all.empty()) {
            const bool back = input.key(Key::LeftShift) || input.key(Key::RightShift);
            auto it = current ? std::find(all.begin(), all.end(), current) : all.end();
            // Adding size - 1 before the modulo steps back without going below zero: among 5
            // buttons, index 0 gives 4. With no focus, Tab starts at the first button and
            // Shift+Tab at the last.
            size_t i = it == all.end() ? (back ? all.size() - 1 : 0)
                                       : (size_t(it - all.begin()) + (back ? all.size() - 1 : 1)) % all.size();
            focus(all[i]);
            current = focused();
        }
    }
    // Comes after the steps, so moving the focus during a hold cancels the press. A held button
    // that no longer exists is null here, and the hold is still cleared.
    if (Button* held = heldRef().get(); heldBy() != HeldBy::Nothing && (!held || held != current)) letGo(false);
    if (current && heldBy() == HeldBy::Nothing) {
        if (input.keyDown(Key::Return) || input.keyDown(Key::KeypadEnter)) {
            heldBy() = HeldBy::Keys;
        } else if (input.padDown(PadButton::A)) {
            heldBy() = HeldBy::Pad;
            // The focused button takes this press: A does nothing else in the game meanwhile.
            input.consumePad(PadButton::A);
        }
        if (heldBy() != HeldBy::Nothing) {
            heldRef().reset(current);
            current->hold();
        }
    }
    // A hold is watched on the device that began it, so letting go of Return does not end a hold
    // by A. The pad press was consumed when the hold began, hence padHeldAtAll().
    const bool stillDown = heldBy() == HeldBy::Keys  ? input.key(Key::Return) || input.key(Key::KeypadEnter)
                           : heldBy() == HeldBy::Pad ? input.padHeldAtAll(PadButton::A)
                                                     : false;
    if (heldBy() != HeldBy::Nothing && !stillDown) letGo(true);
}

} // namespace wd
