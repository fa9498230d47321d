#pragma once
#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

// One flying coin of a credit: bursts out, flies to the counter's icon while turning, and adds its
// share to the balance when it lands.
class UICoinFly : public wd::Component {
public:
    float totalTime = 1;
    float circleRotate = 3;
    float coinValue = 0;
    float magnitute = 1;
    wd::Ref<wd::GameObject> coinRenderer;
    wd::Event<const wd::Vec3&> onFlyDone;

    // Starts the coin's sequence from `worldStart` in `direction` (a unit vector).
    void Fly(const wd::Vec3& worldStart, const wd::Vec2& direction, wd::GameObject* target);

private:
    wd::Routine sequence(wd::Vec3 worldStart, wd::Vec2 direction, wd::Ref<wd::GameObject> target);
};
