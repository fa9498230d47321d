#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"

namespace wd {

// Moves its object's local position from `from` to `to`.
class TweenPosition : public Tween {
public:
    Vec3 from{0, 0, 0};
    Vec3 to{0, 0, 0};
    // Starts (or restarts) a tween on `object` from where it is now to `to`.
    static TweenPosition* begin(GameObject* object, float duration, Vec3 to);

protected:
    void apply(float f) override { transform().setLocalPosition(from + (to - from) * f); }
};

// Scales its object's local scale from `from` to `to`.
class TweenScale : public Tween {
public:
    Vec3 from{1, 1, 1};
    Vec3 to{1, 1, 1};
    static TweenScale* begin(GameObject* object, float duration, Vec3 to);

protected:
    void apply(float f) override { transform().setLocalScale(from + (to - from) * f); }
};

// Turns its object's local rotation between two sets of Euler angles in degrees.
class TweenRotation : public Tween {
public:
    Vec3 from{0, 0, 0};
    Vec3 to{0, 0, 0};
    static TweenRotation* begin(GameObject* object, float duration, Vec3 to);

protected:
    void apply(float f) override { transform().setLocalRotation(Quat(glm::radians(from + (to - from) * f))); }
};

namespace detail {
// The tween of type T on the object (added when missing), set to run from its beginning.
template <class T>
T* prepareTween(GameObject* object, float duration) {
    if (!object) return nullptr;
    T* t = object->getComponent<T>();
    if (!t) t = object->addComponent<T>();
    t->duration = duration;
    t->style = Tween::Style::Once;
    return t;
}
template <class T, class V>
T* beginTween(GameObject* object, float duration, V from, V to) {
    T* t = prepareTween<T>(object, duration);
    if (!t) return nullptr;
    t->from = from;
    t->to = to;
    t->playForward();
    t->sample(0);
    return t;
}
} // namespace detail

inline TweenPosition* TweenPosition::begin(GameObject* o, float d, Vec3 to) {
    return o ? detail::beginTween<TweenPosition>(o, d, o->transform().localPosition(), to) : nullptr;
}
inline TweenScale* TweenScale::begin(GameObject* o, float d, Vec3 to) {
    return o ? detail::beginTween<TweenScale>(o, d, o->transform().localScale(), to) : nullptr;
}
inline TweenRotation* TweenRotation::begin(GameObject* o, float d, Vec3 to) {
    return o ? detail::beginTween<TweenRotation>(o, d, glm::degrees(glm::eulerAngles(o->transform().localRotation())), to)
             : nullptr;
}

} // namespace wd
