#pragma once
#include "platform/ui/UIAnchor.h"
#include "platform/core/Math.h"
#include "platform/render/Color.h"

#include <string>

namespace wd {

class Button;
class GameObject;
class InputField;
class Label;
class ProgressBar;
class ScrollBar;
class ScrollView;
class Slider;
class Toggle;
class Transform;
class UISprite;
struct ShapeStyle;

// Builds the common widgets in the game's theme. Each goes under `parent` at its origin, one
// depth above the parent widget (its parts above it); move it afterwards.
class UIBuilder {
public:
    static UISprite* panel(Transform* parent, const std::string& name, Vec2 size);
    // An empty holder under `parent` kept at `offset` from a side of the screen (UIAnchor); what
    // goes under it follows that side whatever the window's shape.
    static Transform* anchored(Transform* parent, const std::string& name, UIAnchor::Side side, Vec2 offset);
    // A panel of `size` over a shade that covers the screen at `depth` and takes every tap, so
    // what lies underneath waits while the panel is open; the panel is one depth above it.
    static UISprite* modalPanel(Transform* parent, const std::string& name, Vec2 size, int depth = 800);
    static Label* label(Transform* parent, const std::string& name, const std::string& text, int size = 0,
                        Color color = Color(-1, 0, 0, 0));
    // A primary button is the screen's main action (orange); others are quieter.
    static Button* button(Transform* parent, const std::string& name, const std::string& text, Vec2 size, bool primary = true);
    static Slider* slider(Transform* parent, const std::string& name, float width);
    static ProgressBar* progressBar(Transform* parent, const std::string& name, float width);
    static Toggle* toggle(Transform* parent, const std::string& name, const std::string& text);
    static InputField* inputField(Transform* parent, const std::string& name, const std::string& placeholder, float width);
    // The view; its items go under `scrollView->content()`.
    static ScrollView* scrollView(Transform* parent, const std::string& name, Vec2 size);

    // A vertical bar of `length` showing and moving what `view` shows; place it beside the view.
    static ScrollBar* scrollBar(Transform* parent, const std::string& name, ScrollView* view, float length);

    // A plain drawn shape of `size` at `at` (local), in `color`, at `depth`: the parts of icons,
    // locks and bars that are not themed widgets.
    static UISprite* shape(Transform* parent, const std::string& name, const ShapeStyle& shape, Vec2 size, Vec2 at, Color color,
                           int depth);

    // Depth just above the nearest widget at or above `parent`.
    static int depthAbove(Transform* parent);
};

} // namespace wd
