/*
 * Finds a widget's centre on screen, injects mouse and key input there, and steps a frame after
 * each change so the UI can react before the call returns. Click, drag and type all start from
 * press, which records the pointer position and the held button that later moves and the release
 * rely on.
 */
#include "platform/ui/UIDriver.h"

#include "platform/core/GameObject.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/input/Input.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/Widget.h"

namespace wd {

std::optional<Vec2> UIDriver::screenPointOf(GameObject* object) {
    if (!object || !object->activeInHierarchy()) return std::nullopt;
    // Anchors are applied first, so the point matches the current screen size even if no frame has
    // run since it changed.
    if (UISystem* ui = UISystem::current()) ui->layout();
    Widget* w = object->getComponent<Widget>();
    UIRoot* root = w ? w->root() : nullptr;
    if (!root) return std::nullopt;
    return root->uiToScreen(w->uiCenter());
}

std::optional<Vec2> UIDriver::screenPointOf(const std::string& nameOrPath) const {
    return screenPointOf(GameObject::findActive(nameOrPath));
}

bool UIDriver::press(const std::string& nameOrPath) {
    auto p = screenPointOf(nameOrPath);
    if (!p) return false;
    pointer_ = *p;
    input_.moveMouse(pointer_);
    input_.pressMouse(0);
    down_ = true;
    frames_.step();
    return true;
}

void UIDriver::release() {
    // Without a press outstanding this returns early, injecting nothing and stepping no frame.
    if (!down_) return;
    input_.releaseMouse(0);
    down_ = false;
    frames_.step();
}

bool UIDriver::click(const std::string& nameOrPath) {
    if (!press(nameOrPath)) return false;
    release();
    return true;
}

bool UIDriver::drag(const std::string& nameOrPath, Vec2 delta, int steps, bool releaseAtEnd) {
    if (!press(nameOrPath)) return false;
    Vec2 start = pointer_;
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        // Measured from the start rather than added up, so rounding doesn't build up: a delta of
        // 100 over 4 steps visits 25, 50, 75 and 100.
        pointer_ = start + delta * (float(i) / float(steps));
        input_.moveMouse(pointer_);
        frames_.step();
    }
    if (releaseAtEnd) release();
    return true;
}

bool UIDriver::type(const std::string& nameOrPath, const std::string& text, bool submit) {
    if (!click(nameOrPath)) return false;
    input_.typeText(text);
    frames_.step();
    if (submit) tapKey(Key::Return);
    return true;
}

void UIDriver::tapKey(Key key) {
    input_.pressKey(key);
    frames_.step();
    input_.releaseKey(key);
    frames_.step();
}

} // namespace wd
