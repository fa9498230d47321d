#pragma once
#include "core/InstantiateObject.h"
#include "platform/base/Event.h"

#include <string>
#include <vector>

class Doll;
class VehiclePart;
class VehicleWheel;
namespace wd {
class AudioSource;
class Collider;
class Rigidbody;
} // namespace wd

// A ride for the doll: rigid parts joined by breakable joints, some of them motor-driven wheels.
// Built posed and kinematic; the launch starts its engine, which releases the parts and turns the
// wheels with the launch power. Broken joints score VEHICLE points.
class Vehicle : public InstantiateObject {
public:
    std::vector<VehiclePart*> parts;
    std::vector<VehicleWheel*> wheels;
    wd::AudioSource* engineAudio = nullptr;
    float breakForce = 0;
    float breakTorque = 0;
    float targetVelocity = 0;  // wheel motor speed at full power, degrees / s
    float force = 0;           // kept with the template; the wheels use their own motor force
    std::string prefix;        // pose prefix of a doll on this vehicle
    int32_t totalBreaks = 0;   // joints broken in this run
    int32_t holdMultiple = 1;  // multiplier of the doll's grip strength
    std::string vehicleEngine; // engine clip name ("engine_car")
    // Clip names of a part's hit and of a broken joint.
    std::string hitSound = "vehicle_hit", crashSound = "vehicle_crash";
    bool running = false;
    float timeRun = 0;
    float engineAmount = 0;
    bool allowSound = true;
    float maxPitch = 4;
    float timeFromeStart = 0;
    wd::Event<> onStopEngine;
    // Parts the rider's limbs pass through (a bicycle's frame between the legs): side by side in
    // the side view, they would otherwise shove the doll off at the launch.
    std::vector<wd::Ref<wd::Collider>> riderPassThrough;
    // Parts that overlap in the side view without being joined (a wheel beside the seat); they
    // pass through each other once the vehicle starts.
    std::vector<std::pair<wd::Ref<wd::Collider>, wd::Ref<wd::Collider>>> passingParts;

    // The engine's own pitch (before slow motion) and the game-time pitch it is played at.
    float enginePitch = 1;
    float timePitch = 1;

    // Called by the doll at launch with the power in [0, 1].
    virtual void startEngine(float amount, Doll* doll);
    // Acts once, and only from one second of game time after the start.
    virtual void stopEngine();
    VehiclePart* PartToPush() const { return parts.empty() ? nullptr : parts.front(); }
    void OnGameTimeChange(float timeScale);
    // The doll stops knocking against the parts it passes through.
    void letRiderThrough(Doll& doll);

    // Whether a sound of this vehicle may play now (the vehicle allows it and sound is on).
    bool maySound() const;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

protected:
    // Every part under the root, physical; wheels collected.
    void releaseParts();
    // Starts the engine loop (or one-shot) if the vehicle may make sounds and the clip exists.
    void playEngine(bool loop, float pitch);
    static float now();

private:
    uint64_t timeListener_ = 0;
    bool listeningTime_ = false;
};
