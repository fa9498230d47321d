#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

#include <functional>
#include <string>

namespace wd {
class Button;
class Label;
class Transform;
class ScrollView;
class UISprite;
class Widget;
} // namespace wd

class GameUI;

// The menu's screens share one frame: a themed panel with its title, a back button in its top
// left corner, and the fade-and-rise show and the fade hide.
namespace menu {

struct ScreenFrame {
    wd::Transform* panel = nullptr; // content goes here (origin at the panel's centre)
    wd::Label* title = nullptr;
    wd::Button* back = nullptr;
};

// How soon a back button takes a second tap: a double tap goes back one screen, not two.
constexpr float kBackGuard = 0.1f;

// Builds the frame under the screen's object `screen` (which carries `ui`) and wires `ui`'s
// group and tweens. `onBack` empty: no back button; its taps pass the click guard (`backGuard`).
ScreenFrame buildScreenFrame(GameUI& ui, wd::Vec2 size, const std::string& title, std::function<void()> onBack,
                             float backGuard = kBackGuard);

// A screen's object under `parent`, inactive so that its component wakes once its frame is built.
template <class T>
T* newScreen(wd::Transform* parent, const std::string& name) {
    wd::GameObject* o = wd::GameObject::create(name, parent);
    o->setActive(false);
    return o->addComponent<T>();
}

// How far `view`'s content must move up (or down, below 0) for `item`, a widget in it, to be
// inside the view; 0 when it is.
float shiftIntoView(wd::ScrollView* view, const wd::Widget* item);
// Scrolls `view` just enough that `item` is inside it.
void scrollIntoView(wd::ScrollView* view, const wd::Widget* item);

// The small gold coin beside a price or a prize, centred at `at`.
wd::UISprite* coinIcon(wd::Transform* parent, wd::Vec2 at, int depth);

// The screen of a feature still to come: its title, a plain note and the way back.
void fillComingSoon(const ScreenFrame& frame, const std::string& what);

} // namespace menu
