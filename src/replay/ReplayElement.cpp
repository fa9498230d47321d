#include "replay/ReplayElement.h"

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "replay/ReplayManager.h"

void ReplayElement::PrepareToRecord(const ReplayManager& recorder) {
    _curves.clear();
    const wd::SharedString path = recorder.PathOf(transform());
    wd::Transform* t = &transform();
    // The object may go before the recording ends (a smashed crate): its last values stay.
    wd::Ref<wd::GameObject> owner(&gameObject());
    auto read = [t, owner, last = 0.0f](auto get) mutable {
        return [t, owner, get, last]() mutable {
            if (owner.get()) last = get(*t);
            return last;
        };
    };
    const bool flat = sideView();
    const auto& kind = ReplayTypes::Transform;
    // Position and rotation are kept in the recorder's space rather than the parent's: a body that
    // changes parent during the run (a part torn free, a doll let go of its pose) stays where it was.
    const wd::Transform* space = &recorder.transform();
    auto local = [space](wd::Transform& x) { return space->inverseTransformPoint(x.position()); };
    auto turn = [space](wd::Transform& x) { return glm::inverse(space->rotation()) * x.rotation(); };
    if (_recordPosition) {
        addCurve(path, kind, "localPosition.x", read([local](wd::Transform& x) { return local(x).x; }));
        addCurve(path, kind, "localPosition.y", read([local](wd::Transform& x) { return local(x).y; }));
        addCurve(path, kind, "localPosition.z", read([local](wd::Transform& x) { return local(x).z; }));
    }
    if (_recordRotation) {
        if (!flat) {
            addCurve(path, kind, "localRotation.x", read([turn](wd::Transform& x) { return turn(x).x; }));
            addCurve(path, kind, "localRotation.y", read([turn](wd::Transform& x) { return turn(x).y; }));
        }
        addCurve(path, kind, "localRotation.z", read([turn](wd::Transform& x) { return turn(x).z; }));
        addCurve(path, kind, "localRotation.w", read([turn](wd::Transform& x) { return turn(x).w; }));
    }
    if (_recordScale) {
        addCurve(path, kind, "localScale.x", read([](wd::Transform& x) { return x.localScale().x; }));
        addCurve(path, kind, "localScale.y", read([](wd::Transform& x) { return x.localScale().y; }));
        if (!flat) addCurve(path, kind, "localScale.z", read([](wd::Transform& x) { return x.localScale().z; }));
    }
    wd::SpriteRenderer* sprite = getComponent<wd::SpriteRenderer>();
    if (_recordSpriteColor && sprite) {
        wd::Ref<wd::SpriteRenderer> s(sprite);
        auto channel = [s, last = 0.0f](float wd::Color::*c) mutable {
            return [s, c, last]() mutable {
                if (wd::SpriteRenderer* live = s.get()) last = live->color.*c;
                return last;
            };
        };
        const auto& colour = ReplayTypes::SpriteRenderer;
        addCurve(path, colour, "m_Color.r", channel(&wd::Color::r));
        addCurve(path, colour, "m_Color.g", channel(&wd::Color::g));
        addCurve(path, colour, "m_Color.b", channel(&wd::Color::b));
        addCurve(path, colour, "m_Color.a", channel(&wd::Color::a));
    }
}
