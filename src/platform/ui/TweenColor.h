#pragma once
#include "platform/render/Color.h"
#include "platform/ui/TweenPosition.h"

namespace wd {

// Fades the alpha of its object's widget (which fades the widgets under it too) or, outside the
// UI, of its sprite.
class TweenAlpha : public Tween {
public:
    float from = 1;
    float to = 1;
    static TweenAlpha* begin(GameObject* object, float duration, float to);
    // The alpha its target has now (1 without a target).
    static float currentAlpha(const GameObject& object);

protected:
    void apply(float f) override;
};

// Changes the colour of its object's widget or sprite.
class TweenColor : public Tween {
public:
    Color from = Color::white();
    Color to = Color::white();
    static TweenColor* begin(GameObject* object, float duration, Color to);
    static Color currentColor(const GameObject& object);

protected:
    void apply(float f) override;
};

// Changes the size of its object's widget.
class TweenSize : public Tween {
public:
    Vec2 from{100, 100};
    Vec2 to{100, 100};
    static TweenSize* begin(GameObject* object, float duration, Vec2 to);

protected:
    void apply(float f) override;
};

} // namespace wd
