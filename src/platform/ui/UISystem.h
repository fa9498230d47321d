#pragma once
#include "platform/core/EngineSystem.h"
#include "platform/core/Object.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UIEvents.h"

#include <map>
#include <optional>
#include <vector>

namespace wd {

class GameObject;
class InputSystem;
class UIRoot;
class Widget;

// Runs the UI trees: at the start of each frame it lays out anchors and turns the frame's
// touches into press, release, click, drag, hover and wheel events on the widgets under them; as
// an overlay of the renderer it draws every widget by depth. Works without a window (tests drive
// it through injected input and read the same tree).
class UISystem : public EngineSystem, public RenderOverlay {
public:
    explicit UISystem(Renderer* renderer = nullptr);
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    int order() const override { return -900; } // right after input
    void beginFrame() override;
    void drawOverlay(DrawList& list, int width, int height) override;

    // The front-most widget catching touches at a screen pixel (bottom-left origin), if any.
    Widget* hitTest(Vec2 screen) const;
    // Moves anchored widgets to their screen edges now (the frame does it before touches and drawing).
    void layout();

    // The widget that takes typed text (an input field), or null.
    GameObject* selected() const { return selected_.get(); }
    void select(GameObject* object);

    // Pixels a touch must travel before it is a drag.
    float dragThreshold = 8.0f;

    static UISystem* current();

private:
    struct Pointer {
        Ref<GameObject> pressed;
        Ref<GameObject> dragOwner; // object of the handler that takes this pointer's drags
        Vec2 start{0, 0};
        Vec2 lastUI{0, 0};
        bool dragging = false;
        bool cancelled = false;
    };
    struct Item {
        Widget* widget;
        std::optional<SDL_Rect> clip;
        size_t order;
    };
    void collect(std::vector<Item>& out, int width, int height) const;
    void press(int id, Vec2 screen);
    void move(int id, Vec2 screen);
    void release(int id, Vec2 screen, bool canceled);
    void hover(Vec2 screen);
    PointerEvent event(int id, Vec2 screen, Vec2 delta, GameObject* target) const;
    Vec2 toUI(Vec2 screen) const;

    Renderer* renderer_;
    std::map<int, Pointer> pointers_;
    Ref<GameObject> hovered_;
    Ref<GameObject> selected_;
};

// Calls `fn` on every enabled UIEventHandler on the object.
template <class Fn>
void forEachHandler(GameObject* object, Fn&& fn);

} // namespace wd
