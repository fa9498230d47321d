/*
 * Runs a vehicle made of many rigid bodies, from setup to engine stop. awake() gives each body a
 * part component and collects them, and start() sets the parts up and subscribes to time scale
 * changes. startEngine() frees the parts, drives the wheels and starts the sound, which update()
 * then raises in pitch until stopEngine(). The pitch heard is the engine's own pitch times the
 * time scale, held apart so either can change alone.
 */
#include "core/Vehicle.h"

#include "common/Hook.h"
#include "core/Doll.h"
#include "core/GameTimeManager.h"
#include "core/IGameSounds.h"
#include "core/VehiclePart.h"
#include "core/VehicleWheel.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "progression/PlayerPersistentData.h"

#include <algorithm>

// Uses the physics clock inside a fixed step and the frame clock elsewhere, so start and stop
// times fit the caller's step.
float Vehicle::now() { return float(wd::Time::inFixedStep() ? wd::Time::fixedTime() : wd::Time::time()); }

bool Vehicle::maySound() const { return allowSound && PlayerPersistentData::soundOn(); }

void Vehicle::awake() {
    parts.clear();
    for (wd::Rigidbody* body : gameObject().getComponentsInChildren<wd::Rigidbody>(true)) {
        wd::GameObject& object = body->gameObject();
        // Riders' own things (a kit, a prop) share the tree without belonging to the vehicle.
        if (object.compareTag("CustomItem")) continue;
        // A part already on the object is kept; otherwise the object's name decides, and the match
        // on "Wheel" is case-sensitive.
        VehiclePart* part = object.getComponent<VehiclePart>();
        if (!part) {
            if (object.name().find("Wheel") != std::string::npos) part = object.addComponent<VehicleWheel>();
            else part = object.addComponent<VehiclePart>();
        }
        part->vehicle = this;
        parts.push_back(part);
    }
    if (!engineAudio) engineAudio = getComponent<wd::AudioSource>();
}

void Vehicle::start() {
    for (VehiclePart* part : parts) part->setUp(this, breakForce, breakTorque);
    for (auto& [a, b] : passingParts)
        if (a.get() && b.get()) wd::Physics::ignoreCollision(*a, *b);
    if (GameTimeManager* time = GameTimeManager::instance()) {
        timeListener_ = time->OnGameTimeChange.add([this](float scale) { OnGameTimeChange(scale); });
        // Records that a listener was really added, so onDestroy() does not remove one that never
        // existed.
        listeningTime_ = true;
    }
}

void Vehicle::onDestroy() {
    if (listeningTime_)
        if (GameTimeManager* time = GameTimeManager::instance()) time->OnGameTimeChange.remove(timeListener_);
    listeningTime_ = false;
}

void Vehicle::OnGameTimeChange(float timeScale) {
    timePitch = timeScale;
    for (VehiclePart* part : parts) part->ChangePitch(timeScale);
    if (engineAudio && running) engineAudio->pitch = enginePitch * timePitch;
}

void Vehicle::letRiderThrough(Doll& doll) {
    for (auto& collider : riderPassThrough)
        if (wd::Collider* c = collider.get()) doll.IngnoreCollider(*c);
}

void Vehicle::releaseParts() {
    // Rebuilt on each release, so starting again does not list a wheel twice.
    wheels.clear();
    for (VehiclePart* part : parts) {
        part->gameObject().setParent(&gameObject(), true);
        if (part->rigidbody) part->rigidbody->setKinematic(false);
        if (auto* wheel = dynamic_cast<VehicleWheel*>(part)) wheels.push_back(wheel);
    }
}

void Vehicle::playEngine(bool loop, float pitch) {
    // A silent vehicle (the menu's demo) stays silent whatever its kind.
    if (!allowSound || !engineAudio) return;
    engineAudio->volume = 1;
    engineAudio->loop = loop;
    enginePitch = pitch;
    engineAudio->pitch = enginePitch * timePitch;
    if (!PlayerPersistentData::soundOn()) return;
    IGameSounds* sounds = Hook<IGameSounds>::get();
    // Without a sound service or a clip the engine runs silently.
    engineAudio->clip = sounds ? sounds->GetClip(vehicleEngine) : nullptr;
    if (engineAudio->clip) engineAudio->play();
}

void Vehicle::startEngine(float amount, Doll*) {
    engineAmount = amount;
    timeFromeStart = now();
    // Must come before the wheel loop, because it fills the wheels list.
    releaseParts();
    for (VehicleWheel* wheel : wheels) wheel->startWheel(targetVelocity, force, amount);
    running = true;
    playEngine(true, 0.1f);
}

void Vehicle::stopEngine() {
    // A stop within the first second after the start is ignored, as is one while the engine is
    // off.
    if (!running || now() - timeFromeStart < 1.0f) return;
    // Called while running is still true and before the wheels stop.
    onStopEngine();
    for (VehicleWheel* wheel : wheels) wheel->stopWheel();
    if (engineAudio) engineAudio->stop();
    running = false;
}

void Vehicle::update() {
    if (!allowSound || !engineAudio || !running) return;
    timeRun += wd::Time::deltaTime();
    // With engineAmount 0.5, ten seconds of running give 1 + 10 * 0.2 * 0.5 = 2, capped at
    // maxPitch.
    enginePitch = std::clamp(1 + timeRun * 0.2f * engineAmount, 0.0f, maxPitch);
    engineAudio->pitch = enginePitch * timePitch;
}
