#pragma once
#include "core/Explosion.h"
#include "platform/base/Event.h"
#include "platform/core/Component.h"

#include <string>

namespace wd {
class Rigidbody;
}

// Something that blows up: explosive barrels and crates, meteors, exploding blades, the firework
// rocket. A hard enough knock from a body sets it off; the blast (Explosion) throws the doll and
// every loose body in reach, shakes the camera, bangs and leaves a fireball, and the explosive
// vanishes. It blasts once: further knocks, and BlowUp() calls, while it goes off change nothing
// until Rearm() (a static object put back for the next run).
class Explosive : public wd::Component {
public:
    wd::Rigidbody* rigidbody = nullptr;
    float triggerForce = 20; // impact speed that sets it off (units / s)
    float blowForce = 400;   // impulse on the doll's hip
    float blowRadius = 6;    // reach of the blast (units)
    float shakeDuration = 0.5f;
    std::string explosionClip = "explosion";
    std::string explosionEffect = "explosion";
    wd::Event<> onNormalTime;
    wd::Event<> onSlowTime; // raised at the start of every blast
    bool blowUp = true;     // false: sound, fireball and disappearance only

    // Starts the blast (once).
    void BlowUp();
    bool blasting() const { return blasting_; }
    // Lets it blast again (after the level put it back); a blast still under way is called off,
    // so nothing of the run before goes off in the next.
    void Rearm();
    // The blast this explosive makes where it stands now.
    Explosion explosion() const;

    void awake() override;
    void onCollisionEnter(const wd::Collision& collision) override;

protected:
    virtual wd::Routine blastRoutine();
    // How it leaves the scene once it went off: deactivated (the level may put it back).
    virtual void vanish();

private:
    bool blasting_ = false;
    wd::RoutineHandle blast_ = 0;
};
