#include "platform/ui/KeyboardNavigation.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/Widget.h"

#include <algorithm>
#include <cmath>

namespace wd {

namespace {

std::vector<NavigationScope*>& scopes() {
    static std::vector<NavigationScope*> list;
    return list;
}

Ref<Button>& focusRef() {
    static Ref<Button> focused;
    return focused;
}

bool reachableButton(Button* b) {
    if (!b->isActiveAndEnabled() || !b->interactable()) return false;
    Widget* w = b->target();
    return w && w->gameObject().activeInHierarchy() && w->width() > 0 && w->height() > 0;
}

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
    int best = 0;
    for (Widget* w : gameObject().getComponentsInChildren<Widget>()) best = std::max(best, w->depth);
    return best;
}

void NavigationScope::onEnable() { scopes().push_back(this); }
void NavigationScope::onDisable() { std::erase(scopes(), this); }

Button* KeyboardNavigation::focused() { return focusRef().get(); }

void KeyboardNavigation::focus(Button* button) {
    if (Button* old = focusRef().get(); old && old != button) old->setFocused(false);
    focusRef().reset(button);
    if (button) button->setFocused(true);
}

std::vector<Button*> KeyboardNavigation::reachable() {
    std::vector<Button*> out;
    const NavigationScope* front = nullptr;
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

void KeyboardNavigation::update(const InputSystem& input, bool textInputSelected) {
    if (textInputSelected) return;
    Button* current = focused();
    std::vector<Button*> list;
    auto reach = [&]() -> std::vector<Button*>& {
        if (list.empty()) list = reachable();
        return list;
    };
    // A focus on a button that went away (its screen closed, a box opened above it) is dropped.
    if (current && std::find(reach().begin(), reach().end(), current) == reach().end()) {
        clearFocus();
        current = nullptr;
    }
    const struct {
        Key key;
        Vec2 direction;
    } arrows[] = {{Key::Up, {0, 1}}, {Key::Down, {0, -1}}, {Key::Left, {-1, 0}}, {Key::Right, {1, 0}}};
    for (const auto& a : arrows) {
        if (!input.keyDown(a.key)) continue;
        if (!current) {
            if (!reach().empty()) focus(reach().front());
        } else if (Button* next = neighbour(current, a.direction)) {
            focus(next);
        }
        return;
    }
    if (input.keyDown(Key::Tab)) {
        auto& all = reach();
        if (all.empty()) return;
        const bool back = input.key(Key::LeftShift) || input.key(Key::RightShift);
        auto it = current ? std::find(all.begin(), all.end(), current) : all.end();
        size_t i = it == all.end() ? (back ? all.size() - 1 : 0)
                                   : (size_t(it - all.begin()) + (back ? all.size() - 1 : 1)) % all.size();
        focus(all[i]);
        return;
    }
    if (current && (input.keyDown(Key::Return) || input.keyDown(Key::KeypadEnter))) current->click();
}

} // namespace wd
