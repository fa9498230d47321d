#pragma once
#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <functional>

// One flying coin of a credit: bursts out and flies to the counter's icon while turning. The credit
// itself is stored before the coins fly; a landing only moves the counter's label on.
class UICoinFly : public wd::Component {
public:
    float totalTime = 1;
    float circleRotate = 3;
    float coinValue = 0; // this coin's share of the credit, for its picture
    std::function<void()> onLanded;
    float magnitute = 1;
    wd::Ref<wd::GameObject> coinRenderer;
    wd::Event<const wd::Vec3&> onFlyDone;

    // Starts the coin's sequence from `worldStart` in `direction` (a unit vector).
    void Fly(const wd::Vec3& worldStart, const wd::Vec2& direction, wd::GameObject* target);

private:
    wd::Routine sequence(wd::Vec3 worldStart, wd::Vec2 direction, wd::Ref<wd::GameObject> target);
};
