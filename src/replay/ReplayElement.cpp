#include "replay/ReplayElement.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"
#include "replay/ReplayManager.h"

bool ReplayElement::InRecorderSpace(const wd::Transform& t, const wd::Transform& space) {
    const wd::Transform* parent = t.parent();
    return !parent || parent == &space || !parent->parent() || t.gameObject().getComponent<wd::Rigidbody>() != nullptr;
}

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
    // What playback may be off by where a key is dropped: a centimetre, half a degree, a
    // thousandth of a colour channel's range.
    constexpr float kPlace = 0.01f, kTurn = 0.004f, kScale = 0.001f, kColour = 0.004f;
    const auto& kind = ReplayTypes::Transform;
    // Position and rotation are kept in the recorder's space rather than the parent's: a body that
    // changes parent during the run (a part torn free, a doll let go of its pose) stays where it was.
    const wd::Transform* space = &recorder.transform();
    const bool free = InRecorderSpace(transform(), *space);
    auto local = [space, free](wd::Transform& x) {
        return free ? space->inverseTransformPoint(x.position()) : x.localPosition();
    };
    auto turn = [space, free](wd::Transform& x) {
        return free ? glm::inverse(space->rotation()) * x.rotation() : x.localRotation();
    };
    if (_recordPosition) {
        addCurve(path, kind, "localPosition.x", read([local](wd::Transform& x) { return local(x).x; }), kPlace);
        addCurve(path, kind, "localPosition.y", read([local](wd::Transform& x) { return local(x).y; }), kPlace);
        addCurve(path, kind, "localPosition.z", read([local](wd::Transform& x) { return local(x).z; }), kPlace, true);
    }
    if (_recordRotation) {
        if (!flat) {
            addCurve(path, kind, "localRotation.x", read([turn](wd::Transform& x) { return turn(x).x; }), kTurn);
            addCurve(path, kind, "localRotation.y", read([turn](wd::Transform& x) { return turn(x).y; }), kTurn);
        }
        addCurve(path, kind, "localRotation.z", read([turn](wd::Transform& x) { return turn(x).z; }), kTurn);
        addCurve(path, kind, "localRotation.w", read([turn](wd::Transform& x) { return turn(x).w; }), kTurn);
    }
    if (_recordScale) {
        addCurve(path, kind, "localScale.x", read([](wd::Transform& x) { return x.localScale().x; }), kScale, true);
        addCurve(path, kind, "localScale.y", read([](wd::Transform& x) { return x.localScale().y; }), kScale, true);
        if (!flat) addCurve(path, kind, "localScale.z", read([](wd::Transform& x) { return x.localScale().z; }), kScale, true);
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
        addCurve(path, colour, "m_Color.r", channel(&wd::Color::r), kColour, true);
        addCurve(path, colour, "m_Color.g", channel(&wd::Color::g), kColour, true);
        addCurve(path, colour, "m_Color.b", channel(&wd::Color::b), kColour, true);
        addCurve(path, colour, "m_Color.a", channel(&wd::Color::a), kColour, true);
    }
}
