/*
 * Flattens the UI trees into one list sorted by depth, which drawing walks forwards and hit
 * testing walks backwards, so what is seen in front is also what is touched first. Each frame lays
 * out anchors, then feeds touches through press, move and release, which share one record per
 * finger, and afterwards handles hover, the wheel and keyboard navigation. Objects are held
 * through Ref because handlers may destroy them while an event is being delivered.
 */
#include "platform/ui/UISystem.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList.h"
#include "platform/render/Screen.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UIAnchor.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/Widget.h"

#include <algorithm>

namespace wd {

namespace {

UISystem* gCurrent = nullptr;

// Gathers the handlers into a separate list before any is called, so callers don't walk the
// component list while a handler changes it. A null or inactive object gives an empty list.
std::vector<UIEventHandler*> handlersOf(GameObject* object) {
    std::vector<UIEventHandler*> out;
    if (!object || !object->activeInHierarchy()) return out;
    for (auto& c : object->components())
        if (auto* h = dynamic_cast<UIEventHandler*>(c.get()); h && c->isAlive() && c->isActiveAndEnabled()) out.push_back(h);
    return out;
}

// Searches from the object itself upwards, so a slider inside a scroll view wins over the view.
GameObject* dragOwnerFor(GameObject* object) {
    for (GameObject* o = object; o; o = o->parent())
        for (UIEventHandler* h : handlersOf(o))
            if (h->wantsDrag()) return o;
    return nullptr;
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r;
    // Rectangles that don't overlap give an empty clip, not a missing one, since a missing clip
    // would mean no limit at all.
    if (!SDL_IntersectRect(&a, &b, &r)) r = SDL_Rect{a.x, a.y, 0, 0};
    return r;
}

} // namespace

template <class Fn>
void forEachHandler(GameObject* object, Fn&& fn) {
    Ref<GameObject> keep(object);
    for (UIEventHandler* h : handlersOf(object)) {
        // An earlier handler may have destroyed the object, and the remaining pointers in the list
        // would then dangle.
        if (!keep) return;
        fn(*h);
    }
}

UISystem::UISystem(Renderer* renderer) : renderer_(renderer) {
    gCurrent = this;
    if (renderer_) renderer_->addOverlay(this);
}

UISystem::~UISystem() {
    if (renderer_) renderer_->removeOverlay(this);
    // A newer system may have become current since, and it must stay so.
    if (gCurrent == this) gCurrent = nullptr;
}

UISystem* UISystem::current() { return gCurrent; }

Vec2 UISystem::toUI(Vec2 screen) const {
    const auto& roots = UIRoot::all();
    // The first root defines UI units for pointer events; with no root, screen pixels pass through
    // unchanged.
    return roots.empty() ? screen : roots.front()->screenToUI(screen);
}

void UISystem::layout() {
    for (UIAnchor* anchor : UIAnchor::all()) anchor->apply();
}

void UISystem::collect(std::vector<Item>& out, int width, int height) const {
    size_t order = 0;
    for (UIRoot* root : UIRoot::all()) {
        const Affine2 toPixels = root->uiToTargetPixels(width, height);
        // Depth-first, carrying the clip rectangle of enclosing scroll views.
        struct Frame {
            GameObject* object;
            std::optional<SDL_Rect> clip;
        };
        std::vector<Frame> stack{{&root->gameObject(), std::nullopt}};
        while (!stack.empty()) {
            Frame f = stack.back();
            stack.pop_back();
            // Children are pushed only further down, so an inactive object hides its whole
            // subtree.
            if (!f.object->activeInHierarchy()) continue;
            std::optional<SDL_Rect> clip = f.clip;
            Widget* w = f.object->getComponent<Widget>();
            // The widget gets the clip of its ancestors; a clip of its own applies only to its
            // children. A disabled widget is left out, but its children are still visited.
            if (w && w->enabled()) out.push_back(Item{w, clip, order++});
            if (ScrollView* sv = f.object->getComponent<ScrollView>(); sv && sv->enabled() && sv->clipping && w) {
                Affine2 m = toPixels * w->uiMap();
                Vec2 a = m.apply(w->localMin()), b = m.apply(w->localMax());
                // The mapping can swap the corners because pixel y runs downwards, hence the min
                // and absolute difference: corners (100, 400) and (300, 250) give x 100, y 250,
                // width 200 and height 150.
                SDL_Rect r{int(std::min(a.x, b.x)), int(std::min(a.y, b.y)), int(std::fabs(b.x - a.x) + 0.5f),
                           int(std::fabs(b.y - a.y) + 0.5f)};
                clip = clip ? intersect(*clip, r) : r;
            }
            const auto& children = f.object->transform().children();
            // Pushed in reverse so the first child is popped first, which makes `order` follow the
            // tree.
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({&(*it)->gameObject(), clip});
        }
    }
    // At equal depth the later widget in the tree sorts last, so it is drawn on top and hit first.
    std::stable_sort(out.begin(), out.end(), [](const Item& a, const Item& b) {
        if (a.widget->depth != b.widget->depth) return a.widget->depth < b.widget->depth;
        return a.order < b.order;
    });
}

void UISystem::drawOverlay(DrawList& list, int width, int height) {
    layout();
    std::vector<Item> items;
    collect(items, width, height);
    for (const Item& item : items) {
        UIRoot* root = item.widget->root();
        if (!root) continue;
        UIDrawContext context{list, root->uiToTargetPixels(width, height) * item.widget->uiMap(), root->scale(width, height),
                              item.clip, list.renderer()};
        list.setClip(item.clip);
        item.widget->drawWidget(context);
    }
    // Clears the last widget's clip so it doesn't carry over to whatever is drawn next.
    list.setClip(std::nullopt);
}

Widget* UISystem::hitTest(Vec2 screen) const {
    std::vector<Item> items;
    collect(items, Screen::width(), Screen::height());
    // Clip rectangles have a top-left origin while touches have a bottom-left one: on a screen 720
    // high, y 700 becomes 20.
    const Vec2 pixel(screen.x, float(Screen::height()) - screen.y);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Widget* w = it->widget;
        // Widgets that don't catch touches are passed over, so a label on a button lets the button
        // behind it be hit.
        if (!w->raycastTarget) continue;
        if (it->clip) {
            const SDL_Rect& c = *it->clip;
            if (pixel.x < float(c.x) || pixel.y < float(c.y) || pixel.x > float(c.x + c.w) || pixel.y > float(c.y + c.h))
                continue;
        }
        UIRoot* root = w->root();
        if (root && w->containsUI(root->screenToUI(screen))) return w;
    }
    return nullptr;
}

PointerEvent UISystem::event(int id, Vec2 screen, Vec2 delta, GameObject* target) const {
    PointerEvent e;
    e.touchId = id;
    e.screen = screen;
    e.position = toUI(screen);
    e.delta = delta;
    e.target = target ? target->getComponent<Widget>() : nullptr;
    return e;
}

void UISystem::select(GameObject* object) { selected_.reset(object); }

void UISystem::press(int id, Vec2 screen) {
    Widget* hit = hitTest(screen);
    Pointer p;
    p.start = screen;
    p.lastUI = toUI(screen);
    GameObject* target = hit ? &hit->gameObject() : nullptr;
    p.pressed.reset(target);
    // The drag owner is settled at the press and kept for the whole gesture, wherever the finger
    // goes later.
    p.dragOwner.reset(dragOwnerFor(target));
    pointers_[id] = p;
    if (target) forEachHandler(target, [&](UIEventHandler& h) { h.onPress(true, event(id, screen, Vec2(0), target)); });
}

void UISystem::move(int id, Vec2 screen) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    Vec2 ui = toUI(screen);
    Vec2 delta = ui - p.lastUI;
    // Travel is measured from the press point in screen pixels, so slow movement still adds up to
    // a drag. With a threshold of 8, two moves of 5 along a line start it on the second, and
    // onDrag then reports only that second move, converted to UI units.
    if (!p.dragging && glm::distance(screen, p.start) > dragThreshold && p.dragOwner) {
        p.dragging = true;
        GameObject* owner = p.dragOwner.get();
        // When the pressed object owns the drag itself, as a slider does, its press stays alive
        // and can still end in a click.
        if (owner != p.pressed.get() && p.pressed) {
            // A scroll view takes over: the item under the finger is no longer pressed.
            p.cancelled = true;
            GameObject* pressed = p.pressed.get();
            forEachHandler(pressed, [&](UIEventHandler& h) { h.onPress(false, event(id, screen, Vec2(0), pressed)); });
        }
        forEachHandler(owner, [&](UIEventHandler& h) {
            if (h.wantsDrag()) h.onDragStart(event(id, screen, Vec2(0), p.pressed.get()));
        });
    }
    if (p.dragging && delta != Vec2(0))
        if (GameObject* owner = p.dragOwner.get())
            forEachHandler(owner, [&](UIEventHandler& h) {
                if (h.wantsDrag()) h.onDrag(event(id, screen, delta, p.pressed.get()));
            });
    p.lastUI = ui;
}

void UISystem::release(int id, Vec2 screen, bool canceled) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer p = it->second;
    // The record is copied and erased before any handler runs, so the finger is already forgotten
    // if a handler leads back here.
    pointers_.erase(it);
    if (p.dragging)
        if (GameObject* owner = p.dragOwner.get())
            forEachHandler(owner, [&](UIEventHandler& h) {
                if (h.wantsDrag()) h.onDragEnd(event(id, screen, Vec2(0), p.pressed.get()));
            });
    GameObject* pressed = p.pressed.get();
    // A press cancelled by a drag was already told of its release in move, so it gets neither a
    // second one nor a click.
    if (!pressed || p.cancelled) return;
    forEachHandler(pressed, [&](UIEventHandler& h) { h.onPress(false, event(id, screen, Vec2(0), pressed)); });
    if (canceled) return;
    Widget* over = hitTest(screen);
    // A click needs the finger to lift over the same object, and that object to have survived its
    // own release handlers.
    if (over && &over->gameObject() == pressed && p.pressed)
        forEachHandler(pressed, [&](UIEventHandler& h) { h.onClick(event(id, screen, Vec2(0), pressed)); });
}

void UISystem::hover(Vec2 screen) {
    Widget* hit = hitTest(screen);
    GameObject* now = hit ? &hit->gameObject() : nullptr;
    // Events are sent only on a change, so resting on one widget doesn't repeat them.
    if (now == hovered_.get()) return;
    if (GameObject* old = hovered_.get()) forEachHandler(old, [](UIEventHandler& h) { h.onHover(false); });
    hovered_.reset(now);
    if (now) forEachHandler(now, [](UIEventHandler& h) { h.onHover(true); });
}

void UISystem::beginFrame() {
    layout();
    InputSystem* input = InputSystem::current();
    if (!input) return;
    for (const Touch& t : input->touches()) {
        bool known = pointers_.count(t.fingerId) != 0;
        switch (t.phase) {
        case TouchPhase::Began: press(t.fingerId, t.position); break;
        case TouchPhase::Moved: move(t.fingerId, t.position); break;
        case TouchPhase::Stationary: break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            // Without a made-up press, a tap that fits in one frame would have no record and be
            // lost.
            if (!known && t.phase == TouchPhase::Ended) press(t.fingerId, t.position); // down and up in one frame
            // The final position is applied before the release so the last stretch counts towards
            // the drag. A cancelled touch that was never recorded passes through both calls
            // without effect.
            move(t.fingerId, t.position);
            release(t.fingerId, t.position, t.phase == TouchPhase::Canceled);
            break;
        }
    }
    // Hover follows the mouse only while there are no touches; during one, the last hovered widget
    // is kept.
    if (input->touches().empty()) hover(input->mousePosition());
    if (float wheel = input->scrollDelta().y; wheel != 0) {
        if (Widget* w = hitTest(input->mousePosition())) {
            for (GameObject* o = &w->gameObject(); o; o = o->parent()) {
                bool used = false;
                // Once one handler uses the wheel, the rest on this object are skipped and the
                // climb to the parents ends.
                forEachHandler(o, [&](UIEventHandler& h) { used = used || h.onScroll(wheel); });
                if (used) break;
            }
        }
    }
    KeyboardNavigation::update(*input, selected_.get() != nullptr);
}

} // namespace wd
