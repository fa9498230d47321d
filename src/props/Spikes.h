#pragma once
#include "platform/core/Component.h"
#include "props/PropRegistry.h"

#include <vector>

class DollPart;

// A bed of steel spikes: a doll part that lands on the points is stabbed as hard as it struck them,
// and one left lying on them keeps being pricked (as by a strike at 1 unit/s) while it stays.
class Spikes : public wd::Component {
public:
    float sharpness = 1.5f;    // damage per unit of impact speed, on top of the doll's minimum damage
    float stayInterval = 0.5f; // seconds between the pricks of a part that stays on the points
    std::string stabClip = "arrow_hit";

    void fixedUpdate() override;
    void onCollisionEnter(const wd::Collision& collision) override;
    void onCollisionExit(const wd::Collision& collision) override;

    // The damage of a stab of `part` striking at `impactSpeed`.
    int stabDamage(const DollPart& part, float impactSpeed) const;

private:
    // A part on the points. Kept from the contact's begin to its end: a body that has come to rest
    // sleeps and reports no contact steps, yet it still lies there.
    struct Lying {
        wd::Ref<DollPart> part;
        int contacts = 0;
        double lastStab = 0;
    };
    Lying* lying(DollPart* part);
    void stab(DollPart& part, const wd::Vec3& at, float impactSpeed);
    std::vector<Lying> lying_;
    double lastSound_ = -1e9;
};

PropTypeInfo spikesType();
