#pragma once
#include "core/IStaticObject.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Prefab.h"

class DollPart;
namespace wd {
class Collider;
class Transform;
} // namespace wd

// A turret that watches a zone: the first doll part to enter it while the run is simulated draws
// one volley, every shot aimed at that part where it is at the moment of the shot. One volley per
// run; the level's reset arms it again.
class Turret : public wd::Component, public IStaticObject {
public:
    wd::Prefab arrowPrefab;        // the projectile (an arrow or an exploding blade)
    wd::Ref<wd::GameObject> aimer; // the barrel mount that turns
    int32_t arrowCount = 10;       // shots per volley
    float delayShoot = 0.2f;       // seconds between shots
    bool canAttack = true;
    wd::Ref<wd::GameObject> barrel; // the muzzle point
    bool canSimulate = true;
    wd::Vec3 basePosition{0, 0, 0};

    void StopSimulate() override { canSimulate = false; }
    void StartSimulate() override { canSimulate = true; }
    void SavePosition() override;
    void ResetObject() override;
    void allowShoot() { canAttack = true; }

    void awake() override;
    void onTriggerEnter(wd::Collider& other) override;

protected:
    // Starts the projectile's flight.
    virtual void launch(wd::GameObject& projectile) = 0;

private:
    wd::Routine volley(wd::Ref<DollPart> target, float delay);
    wd::RoutineHandle volley_ = 0;
};
