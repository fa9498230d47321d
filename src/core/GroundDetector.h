#pragma once
#include "platform/core/Component.h"

#include <vector>

// Links a doll's parts, its vehicle's parts and whatever they touch into a graph that answers
// whether the doll, or anything it rests on, touches the ground.
class GroundDetector : public wd::Component {
public:
    std::vector<wd::Ref<GroundDetector>> listNext;
    bool touchGround = false;
    wd::Ref<GroundDetector> colliding;

    void AddLink(GroundDetector* detector);
    // The grounded search; `listChekedGD` holds the detectors already visited (empty it first).
    bool CheckForGrounded(std::vector<GroundDetector*>& listChekedGD);

    void onCollisionEnter(const wd::Collision& collision) override;
    void onCollisionExit(const wd::Collision& collision) override;

private:
    // One entry per ground contact under way: touching stays true while any is left, so a part
    // sliding from one ground piece onto the next stays grounded.
    std::vector<wd::Ref<wd::GameObject>> groundContacts_;
};

// Marks the objects that raise dust where they strike the ground.
class ICanShowDust {
public:
    virtual ~ICanShowDust() = default;
};
