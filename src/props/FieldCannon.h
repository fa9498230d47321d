#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "props/PropRegistry.h"

class Doll;
namespace wd {
class Collider;
}

// A big cannon on a wheeled carriage that belongs to the level. The doll that drops or slides into
// its barrel is fired out along the barrel at `shotSpeed` with a bang, smoke and a camera punch.
// It fires once per entry: after a shot it waits `coolDown` seconds and for the doll to have left
// the barrel before it takes another. The level's reset reloads it.
class FieldCannon : public wd::Component {
public:
    float shotSpeed = 60;
    float coolDown = 1.5f;
    float reach = 8;                // doll parts this close to the barrel fly with the part that went in
    wd::Ref<wd::GameObject> tube;   // the drawn barrel, which kicks back on a shot
    wd::Ref<wd::GameObject> muzzle; // where the smoke comes out

    int shots() const { return shots_; }
    void Reload();

    void awake() override;
    void update() override;
    void onTriggerEnter(wd::Collider& other) override;
    void onTriggerStay(wd::Collider& other) override;

private:
    void dollInBarrel(wd::Collider& other);
    bool loaded() const;
    void fire(Doll& doll, const wd::Vec3& entry);

    int shots_ = 0;
    double firedAt_ = 0;
    uint64_t lastDollStep_ = 0; // the last physics step a doll part was in the barrel
    bool dollSeen_ = false;
    float recoil_ = -1; // seconds into the barrel's kick; < 0: at rest
};

PropTypeInfo fieldCannonType();
