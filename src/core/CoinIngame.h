#pragma once
#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace wd {
class Camera;
}

// A coin hanging in a level, to be picked up once a day. Touched by the doll or a part of its
// vehicle it flies to the coin counter, speeding up, and pays 100 + 10 × levelOrder when it arrives.
class CoinIngame : public wd::Component {
public:
    int32_t coinIndex = 0;
    int32_t levelOrder = 0;
    wd::Ref<wd::GameObject> renderCoin; // the visible coin
    wd::Camera* mainCamera = nullptr;   // the main camera when none is wired
    float startSpeed = 20;
    float maxSpeed = 250;
    float speedMultiplier = 1;
    float speedIncrease = 1.15f;
    bool flying = false;
    float velocity = 0;
    wd::Event<int32_t> onCollectCoin;
    // Where the coin counter sits on the screen, in fractions of the view (top right).
    wd::Vec2 counterViewport{0.9f, 0.94f};

    int32_t coinValue() const { return 100 + 10 * levelOrder; }
    // The touch of a doll or vehicle part; anything else, or a coin already flying, is ignored.
    void Touch(wd::GameObject& toucher);

    void onTriggerEnter(wd::Collider& other) override;
    void fixedUpdate() override;

private:
    void done();
    wd::Vec3 target() const;
    wd::Routine destroyLater();
    wd::Vec3 startPosition_{0, 0, 0};
};
