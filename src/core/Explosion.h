#pragma once
#include "platform/core/Math.h"

#include <string>

namespace wd {
class GameObject;
class Rigidbody;
} // namespace wd

// One blast at a point: what explosive barrels and crates, meteors, exploding blades, the firework
// rocket and the bomb and missile kits all do when they go off. Fill in the fields, then detonate().
//
// Two ways of pushing what is in reach:
// - DollHip (explosives): the first doll part in reach stops the whole doll and throws its hip with
//   the full blowForce; every other body in reach (the doll's other parts included) gets
//   0.2 x blowForce. All pushes point straight away from the blast, whatever the distance.
// - ScaledOffset (bomb, missile): every body in reach gets its offset from the blast x blowForce x
//   offsetScale, so farther bodies are pushed harder; `ownBody` also takes an explosion force of
//   `ownExplosionForce` over blowRadius (a plain force, spread over the next step).
struct Explosion {
    enum class Push { DollHip, ScaledOffset };

    wd::Vec3 position{0, 0, 0};
    float blowForce = 0;
    float blowRadius = 0;
    float shakeDuration = 0;
    float shakeStrength = 0.5f;
    // False: sound, effect and nothing else (no push, no shake).
    bool blowUp = true;
    Push push = Push::DollHip;
    float offsetScale = 1;            // ScaledOffset only
    wd::Rigidbody* ownBody = nullptr; // ScaledOffset only
    float ownExplosionForce = 0;
    // The colliders of this object and its children feel nothing of their own blast.
    const wd::GameObject* source = nullptr;
    // Particle effect and sound clip by name; empty: none.
    std::string effect = "explosion";
    float effectSeconds = 2;
    std::string clip = "explosion";
    float volume = 1;

    // A kit's blast (bomb, missile): pushes by offset, a full shake, its own body thrown hardest,
    // the big effect; the clip is the caller's to set.
    static Explosion kitBlast(const wd::Vec3& at, float blowForce, float blowRadius, float shakeDuration, wd::Rigidbody* ownBody,
                              float offsetScale);

    // Pushes, shakes the camera, plays the clip and shows the effect, in that order.
    void detonate() const;

    // The steps of detonate(), for callers that need them apart. pushBodies() answers how many
    // bodies it pushed.
    int pushBodies() const;
    void shakeCamera() const;
    void playSound() const;
    void showEffect() const;
};
