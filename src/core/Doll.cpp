/*
 * Runs the ragdoll: it poses the doll before launch, frees and grips or pushes it at launch, then
 * scores and steers it during the run. Part events arrive through handlers attached in awake and
 * feed the score and the lists of broken and torn parts. Each physics step checks for the end of
 * the run, updates air, flip and distance figures, and picks a state from those lists and the
 * surroundings. A change of state sets new spring targets; the falling state is instead animated
 * frame by frame in update.
 */
#include "core/Doll.h"

#include "core/DollAnima.h"
#include "core/DontGoThroughThings.h"
#include "core/GameController.h"
#include "core/GameFlowData.h"
#include "core/GameTimeManager.h"
#include "common/Hook.h"
#include "core/IGameSounds.h"
#include "core/IIngameCamera.h"
#include "core/Ground.h"
#include "core/Vehicle.h"
#include "core/VehiclePart.h"
#include "core/VehicleWheel.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/base/NumberExtension.h"
#include "platform/base/Random.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "progression/PlayerPersistentData.h"

#include <algorithm>
#include <limits>
#include <cmath>

namespace {

bool contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}
// Matches anywhere in the name, so "LeftHand" answers to both "Left" and "Hand".
bool has(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

// Spring targets (degrees) of the steady behaviours.
const std::map<std::string, float> kFlyUp = {{"Spine", 10},      {"Chest", 10},    {"Head", 15},      {"RightArm", 140},
                                             {"RightHand", 60},  {"LeftArm", 100}, {"LeftHand", 30},  {"RightLeg", -5},
                                             {"RightKnee", -15}, {"LeftLeg", -20}, {"LeftKnee", -15}, {"LeftFoot", 0},
                                             {"RightFoot", 0}};
const std::map<std::string, float> kGroundDefend = {{"Spine", -25},     {"Chest", -25},   {"Head", -25},     {"RightArm", 100},
                                                    {"RightHand", 30},  {"LeftArm", 140}, {"LeftHand", 60},  {"RightLeg", 120},
                                                    {"RightKnee", -90}, {"LeftLeg", 120}, {"LeftKnee", -90}, {"LeftFoot", 0},
                                                    {"RightFoot", 0}};

} // namespace

const char* toString(DOLL_SIMULATE_STATE state) {
    switch (state) {
    case DOLL_SIMULATE_STATE::ON_VEHICLE: return "ON_VEHICLE";
    case DOLL_SIMULATE_STATE::GROUND_DEFEND: return "GROUND_DEFEND";
    case DOLL_SIMULATE_STATE::FLY_UP: return "FLY_UP";
    case DOLL_SIMULATE_STATE::FLY_DOWN: return "FLY_DOWN";
    case DOLL_SIMULATE_STATE::RELAX: return "RELAX";
    }
    return "";
}

// ---- Creation ----

void Doll::awake() {
    for (wd::Rigidbody* body : gameObject().getComponentsInChildren<wd::Rigidbody>(true)) {
        // Keeps the ragdoll flat: bodies move in x and y and turn about z only.
        body->setConstraints(wd::RigidbodyConstraints::FreezePositionZ | wd::RigidbodyConstraints::FreezeRotationX |
                             wd::RigidbodyConstraints::FreezeRotationY);
        wd::GameObject& object = body->gameObject();
        DollPart* part = object.getComponent<DollPart>();
        if (!part) part = object.addComponent<DollPart>();
        // The ids are kept so that onDestroy can detach these handlers, which capture `this`.
        Subscription s{part, 0, 0, 0};
        s.hit = part->OnHit.add([this](int d, DollPart* p) { OnPartHit(d, p); });
        s.brk = part->OnBoneBreak.add([this](int d, DollPart* p) { OnPartBreak(d, p); });
        s.tear = part->OnTear.add([this](DollPart* p) { OnPartTear(p); });
        subscriptions_.push_back(s);
        if (!object.getComponent<DontGoThroughThings>()) object.addComponent<DontGoThroughThings>()->layerMask = groundLayer;
        // Keyed by object name, which later decides damage, colours, springs and break counts.
        // Renaming an object in the doll therefore changes its behaviour.
        parts[object.name()] = part;
        // The part's own pair of sources: child 0 plays its hits, child 1 its bone breaks.
        wd::GameObject* audio = wd::GameObject::create("DollAudio", &object.transform());
        wd::GameObject::create("Hit", &audio->transform())->addComponent<wd::AudioSource>();
        wd::GameObject::create("BoneBreak", &audio->transform())->addComponent<wd::AudioSource>();
        part->setAudioComponent(*audio);
    }
    scream = gameObject().addComponent<wd::AudioSource>();
    ouch = gameObject().addComponent<wd::AudioSource>();
    // Needs the filled part map, so it comes after the loop.
    hip = findPart("Hip");
    checkGD.clear();
    holderJoints.clear();
    anima = getComponent<DollAnima>();
}

void Doll::start() {
    isGrounded = true;
    onVehicle = false;
    state = DOLL_SIMULATE_STATE::RELAX;
    gc = GameController::instance();
    for (auto& [name, part] : parts) {
        // Left parts get 0, right parts and the head 10, and the rest, such as the spine, 5. Left
        // parts also take the alternate colour.
        const int order = has(name, "Left") ? 0 : has(name, "Right") ? 10 : name == "Head" ? 10 : 5;
        part->setPart(this, getPartDamageMultiplier(name), has(name, "Left") ? alterColor : mainColor, order,
                      float(partJointBreakForce));
    }
    if (GameTimeManager* time = GameTimeManager::instance()) {
        timeListener_ = time->OnGameTimeChange.add([this](float scale) { OnGameTimeChange(scale); });
        listeningTime_ = true;
    }
    if (GameFlowData* hub = GameFlowData::gInstance()) currentPlayMode = hub->currentPlayMode;
}

void Doll::onDestroy() {
    // The manager is looked up again instead of being remembered, as it may already be gone when
    // the doll is destroyed.
    if (listeningTime_)
        if (GameTimeManager* time = GameTimeManager::instance()) time->OnGameTimeChange.remove(timeListener_);
    for (auto& s : subscriptions_) {
        s.part->OnHit.remove(s.hit);
        s.part->OnBoneBreak.remove(s.brk);
        s.part->OnTear.remove(s.tear);
    }
    subscriptions_.clear();
}

// ---- Lookups ----

DollPart* Doll::findPart(const std::string& name) const {
    auto it = parts.find(name);
    return it == parts.end() ? nullptr : it->second;
}

// Logs an error for an unknown name; findPart is the silent variant for parts that may be absent.
// Both return null.
DollPart* Doll::getPart(const std::string& name) const {
    DollPart* part = findPart(name);
    if (!part) wd::Log::error("The doll has no part named " + name);
    return part;
}

wd::Transform* Doll::TransformToFollow() const {
    DollPart* spine = findPart("Spine");
    return spine ? &spine->transform() : nullptr;
}

bool Doll::holdVehicle() const {
    // A grip on a part that has left the scene (a rocket gone up in its blast) holds nothing.
    return std::any_of(holderJoints.begin(), holderJoints.end(), [](auto& j) {
        // A grip counts only while its joint exists and is enabled. One with no connected body
        // still counts as holding.
        if (!j.get() || !j->enabled()) return false;
        wd::Rigidbody* target = j->connectedBody();
        return !target || target->isActiveAndEnabled();
    });
}

// The trunk and head must match by full name and give 1.25; a name containing "Foot" gives 0.75,
// and the others, such as "LeftKnee", give 1.
float Doll::getPartDamageMultiplier(const std::string& name) {
    if (name == "Head" || name == "Hip" || name == "Spine" || name == "Chest") return 1.25f;
    if (has(name, "Foot")) return 0.75f;
    return 1;
}

// ---- Poses ----

void Doll::loadPose(const std::string& prefix, int index, bool isCheckSaved) {
    // With the check on, the requested pose is kept only for the prefix already in use; a
    // different prefix starts at pose 0.
    if (isCheckSaved && prefix != savedPrefix) index = 0;
    currentPose = index;
    savedPrefix = prefix;
    // A doll not yet placed on a vehicle or the ground has no prefix and nothing to play.
    if (anima && !prefix.empty()) anima->playPose(prefix, index);
}

void Doll::nextPose() {
    const bool exists = anima && anima->checkHasPose(savedPrefix, currentPose + 1);
    // Past the last pose it wraps round to the first.
    currentPose = exists ? currentPose + 1 : 0;
    if (anima) anima->playPose(savedPrefix, currentPose);
}

void Doll::prevPose() {
    const bool exists = anima && anima->checkHasPose(savedPrefix, currentPose - 1);
    // Before the first pose it wraps to the last: with five poses, going back from 0 gives 4. With
    // no poses this yields -1, which is corrected below.
    currentPose = exists ? currentPose - 1 : (anima ? anima->getMaxPose(savedPrefix) : 0) - 1;
    // A prefix without poses has no last pose to go to: stay at the first.
    if (currentPose < 0) currentPose = 0;
    if (anima) anima->playPose(savedPrefix, currentPose);
}

// ---- Launch and run operations ----

float Doll::now() { return float(wd::Time::inFixedStep() ? wd::Time::fixedTime() : wd::Time::time()); }

bool Doll::simulating() const { return gc && gc->State() == GAMESTATE::SIMULATING; }

// Launches the doll. The pose player is disabled before the bodies are freed, so that it does not
// compete with the physics. The parts then hang directly from the doll instead of from one
// another.
void Doll::StartSimulate(float amount, Vehicle* vehicle) {
    if (anima) anima->disable();
    for (auto& [name, part] : parts) {
        part->gameObject().setParent(&gameObject(), true);
        if (part->rigidbody) part->rigidbody->setKinematic(false);
    }
    holdingVehicle.reset(vehicle);
    if (vehicle) {
        // The order matters: collisions between rider and ride are dealt with and the grips made
        // before the engine starts, so the first push already meets a seated doll.
        vehicle->letRiderThrough(*this);
        gripVehicle(vehicle);
        vehicle->startEngine(amount, this);
        // Set even when no grip was made; evaluateState clears it once no vehicle part is near the
        // hip.
        onVehicle = true;
    } else {
        launchPush(amount);
        startAirTime = now();
    }
    startSimulateTime = now();
}

// Welds the doll to the vehicle, one breakable joint for each holder that finds a part within 3
// units. Strength scales with the vehicle's `holdMultiple`, so a multiple of 0 makes no grips.
void Doll::gripVehicle(Vehicle* vehicle) {
    const float strength = holderBreakForce * float(vehicle->holdMultiple);
    // A ride that holds nothing (the cannon) gets no grips: a joint that gives at once would still
    // hold for its first step and swallow the launch.
    if (strength <= 0) return;
    for (auto& holderRef : Holders) {
        wd::GameObject* holder = holderRef.get();
        if (!holder || !holder->parent()) continue;
        wd::Rigidbody* target = nullptr;
        // Only the vehicle's own parts are gripped, and never a wheel: the floor, a prop or the
        // doll's kit may come first in the query's order, and a hand glued to them would never
        // hold the ride; one welded to a wheel would lock it. Of those, the part nearest the grip
        // point: the hands hold the bar, the seat holds the hip, not all of them one panel that
        // happens to come first.
        const wd::Vec3 at = holder->transform().position();
        float nearest = std::numeric_limits<float>::infinity();
        for (wd::Collider* c : wd::Physics::overlapCircle(at, 3)) {
            if (c->gameObject().getComponent<DollPart>()) continue;
            // The component is sought on the body's object, as the collider itself may sit on a
            // child.
            wd::Rigidbody* body = c->attachedRigidbody();
            VehiclePart* part = body ? body->getComponent<VehiclePart>() : nullptr;
            if (!part || part->vehicle != vehicle || dynamic_cast<VehicleWheel*>(part)) continue;
            const float distance = glm::length(c->closestPoint(at) - at);
            // Strictly nearer, so among equal distances the first found wins.
            if (distance < nearest) {
                nearest = distance;
                target = body;
            }
        }
        // This holder stays free, while the others may still find a part.
        if (!target) continue;
        // The joint belongs to the doll part that carries the holder, so the holder's local
        // position is already the anchor in that part's frame.
        auto* joint = holder->parent()->addComponent<wd::FixedJoint>();
        joint->setAnchor(holder->transform().localPosition());
        joint->setConnectedBody(target);
        joint->setBreakForce(strength);
        joint->setBreakTorque(strength);
        joint->setEnablePreprocessing(false);
        holderJoints.emplace_back(joint);
        onVehicle = true;
    }
}

// Launch without a vehicle: an impulse from the start marker towards the end marker, stronger the
// farther apart they are. Nothing happens if a marker is missing or nothing lies within 2 units of
// the start.
void Doll::launchPush(float amount) {
    wd::GameObject* start = pushStart.get();
    wd::GameObject* end = pushEnd.get();
    if (!start || !end) return;
    const wd::Vec3 at = start->transform().position();
    auto touched = wd::Physics::overlapCircle(at, 2);
    if (touched.empty()) return;
    const float r = wd::Random::range(0.9f, 1.1f);
    // With `pushForce` 40, `amount` 1, a draw of 1 and markers (3, 4) apart, the impulse is 40 ×
    // 0.25 × (3, 4) = (30, 40).
    const wd::Vec3 impulse = r * pushForce * amount * 0.25f * (end->transform().position() - at);
    // Applied per collider, so a part with two colliders in reach is pushed twice.
    for (wd::Collider* c : touched)
        if (DollPart* part = c->gameObject().getComponent<DollPart>(); part && part->rigidbody)
            part->rigidbody->addForceAtPosition(impulse, at, wd::ForceMode::Impulse);
    start->setActive(false);
}

// Grips let go at once: a disabled joint leaves the world now, before the push of the same frame
// reaches the physics step (its component goes at the end of the frame).
void Doll::releaseGrips() {
    // The list keeps its entries after the release. evaluateState reads a non-empty list as a sign
    // that the doll once gripped.
    for (auto& joint : holderJoints)
        if (wd::FixedJoint* j = joint.get()) {
            j->setEnabled(false);
            j->gameObject().scene().destroy(j);
        }
}

// A hand on a piece that has broken away from the vehicle lets go of it: the rider is thrown by
// the crash, not carried off on a loose steering column or headboard.
void Doll::letGoOfLoosePieces() {
    for (auto& joint : holderJoints) {
        wd::FixedJoint* grip = joint.get();
        // Skips grips already released, which wait for their destruction at the end of the frame.
        if (!grip || !grip->enabled()) continue;
        wd::Rigidbody* target = grip->connectedBody();
        VehiclePart* part = target ? target->getComponent<VehiclePart>() : nullptr;
        if (!part || !part->cameOff()) continue;
        grip->setEnabled(false);
        grip->gameObject().scene().destroy(grip);
    }
}

void Doll::eject() {
    // The grips go first, or the impulse would drag the vehicle along through them.
    releaseGrips();
    if (hip && hip->rigidbody) hip->rigidbody->addForce({0, 450, 0}, wd::ForceMode::Impulse);
}

void Doll::RandomPushUp() {
    if (!hip || !hip->rigidbody) return;
    // The sideways share never exceeds the upward one, so the push is at most 45 degrees off
    // vertical. Normalizing keeps its strength at 1200 for each draw.
    const wd::Vec3 direction = glm::normalize(wd::Vec3(wd::Random::range(-1.0f, 1.0f), 1, 0));
    hip->rigidbody->addForce(direction * 1200.0f, wd::ForceMode::Impulse);
}

void Doll::ejectMenuVisual() {
    releaseGrips();
    // Equals 1 at 60 physics steps a second; a step of 0.02 s gives 1.2.
    const float scale = wd::Time::fixedDeltaTime() * 60.0f;
    auto push = [scale](DollPart* part, float x, float y) {
        if (!part || !part->rigidbody) return;
        const float r = wd::Random::range(300.0f, 1000.0f);
        part->rigidbody->addForce(wd::Vec3(x * r, y * r, 0) * scale, wd::ForceMode::Impulse);
    };
    push(hip, 0.1f, 0.05f);
    push(findPart("LeftFoot"), -0.4f, 0.2f);
    push(findPart("RightFoot"), -0.4f, 0.2f);
    push(findPart("Head"), 0.4f, -0.4f);
}

void Doll::ShowBoneAll() {
    for (auto& [name, part] : parts) part->showBone();
}

void Doll::FreezeDoll() {
    for (auto& [name, part] : parts)
        if (part->rigidbody) part->rigidbody->setKinematic(true);
}

void Doll::NoVelocity() {
    for (auto& [name, part] : parts)
        if (part->rigidbody) {
            part->rigidbody->setVelocity({0, 0, 0});
            part->rigidbody->setAngularVelocity({0, 0, 0});
        }
}

void Doll::IngnoreCollider(wd::Collider& collider) {
    for (auto& [name, part] : parts)
        for (wd::Collider* own : part->gameObject().getComponents<wd::Collider>()) wd::Physics::ignoreCollision(*own, collider);
}

void Doll::Scream() {
    // Clears the flag once the clip has run out, so that a later call can scream again.
    if (scream && !scream->isPlaying()) screaming = false;
    // A doll whose head is torn off makes no scream.
    if (!allowSound || !PlayerPersistentData::soundOn() || screaming || contains(listTearedPart, "Head")) return;
    screaming = true;
    onSound("scream");
    playOwnSource(scream, screamClip, true);
}

void Doll::StopScream() {
    screaming = false;
    if (scream && scream->isPlaying()) scream->stop();
}

// Sounds follow the game's speed: in slow motion the voices and the parts' own sources drop in
// pitch together.
void Doll::OnGameTimeChange(float timeScale) {
    pitch = timeScale;
    if (scream) scream->pitch = timeScale;
    if (ouch) ouch->pitch = timeScale;
    for (auto& [name, part] : parts) part->ChangePitch(timeScale);
}

// ---- Part events ----

void Doll::addScore(int64_t amount, SCORE_TYPE type) {
    if (GameController* controller = GameController::instance()) controller->score.addScore(amount, type);
}

void Doll::OnPartHit(int damage, DollPart* part) {
    if (PlayerPersistentData::soundOn() && (part->name() == "Head" || part->name() == "Chest") && allowSound) {
        onSound("ouch");
        playOwnSource(ouch, ouchClip, true);
    }
    addScore(damage, SCORE_TYPE::DAMAGE);
}

void Doll::OnPartBreak(int damage, DollPart* part) {
    addScore(damage, SCORE_TYPE::BONEBREAK);
    if (auto* camera = Hook<IIngameCamera>::get()) camera->Punch();
    const std::string& name = part->name();
    // The list holds each name once, for the state checks, while the counters below rise with each
    // break.
    if (!contains(listBreakPart, name)) listBreakPart.push_back(name);
    ++totalBoneBreaks;
    // Names are grouped by substring: the chest counts as spine, hands as arms, and knees and feet
    // as legs. "LeftFoot" thus raises only the leg count.
    if (has(name, "Head")) ++totalHeadBreaks;
    if (has(name, "Spine")) ++totalSpineBreak;
    if (has(name, "Chest")) ++totalSpineBreak;
    if (has(name, "Arm")) ++totalArmBreak;
    if (has(name, "Hand")) ++totalArmBreak;
    if (has(name, "Leg")) ++totalLegBreak;
    if (has(name, "Knee")) ++totalLegBreak;
    if (has(name, "Foot")) ++totalLegBreak;
}

void Doll::OnPartTear(DollPart* part) {
    const std::string& name = part->name();
    if (name == "Head") StopScream();
    if (!contains(listTearedPart, name)) listTearedPart.push_back(name);
    // Taken after this part was added, so it is 1 for the first tear. A part with multiplier 1
    // then scores 75 × 5 = 375; a foot torn second scores 0.75 × 75 × 6 = 337.5, rounded to 338.
    const double n = double(listTearedPart.size());
    addScore(wd::roundHalfEven(double(part->partDamageMulti) * 75.0 * (n + 4)), SCORE_TYPE::DISMEMBER);
    if (auto* camera = Hook<IIngameCamera>::get()) camera->Punch();
    ++totalDismemberments;
}

// ---- Each physics step ----

void Doll::fixedUpdate() {
    if (!simulating() || !hip || !hip->rigidbody) return;
    // Done before the state is chosen, so a grip on a broken-off piece no longer counts this step.
    letGoOfLoosePieces();
    const float t = now();
    const float dt = wd::Time::fixedDeltaTime();
    // The 90-second limit applies to normal play only; other modes run on.
    if (currentPlayMode == PlayMode::Normal && t - startSimulateTime > 90) {
        gc->endGame();
        return;
    }
    // The run is over once the hip has left the world, so the rest of the step, scoring included,
    // is skipped.
    if (gc->endIfOutsideWorld(hip->transform().position())) return;
    const wd::Vec3 velocity = hip->rigidbody->velocity();
    const float speed = glm::length(velocity);
    // The first second is exempt, as a doll just launched may still be slow. After it, a speed
    // below 7 starts the end countdown and regained speed stops it.
    if (t - startSimulateTime > 1) {
        if (speed < 7) gc->startCountEndGame();
        else gc->stopCountEndgame();
    }

    checkGD.clear();
    const bool grounded = hip->CheckForGrounded(checkGD);
    // The moment of leaving the ground restarts both the air clock and the award counter.
    if (isGrounded && !grounded) {
        startAirTime = t;
        airCount = 0;
    }
    isGrounded = grounded;

    // Pays after each further half second in the air and restarts the clock. The awards grow
    // within one flight: one, two, then three times STICK_AIR_SCORE.
    if (!isGrounded && t - startAirTime > 0.5f) {
        startAirTime = t;
        addScore(wd::roundHalfEven(double(airCount + 1) * STICK_AIR_SCORE), SCORE_TYPE::AIR);
        ++airCount;
        // The draw starts at 2, so the first award of a flight never brings a scream.
        if (wd::Random::range(2, 4) == airCount) Scream();
    }
    if (!isGrounded) TotalAirTime += dt;

    // The angle turned in game time, in degrees: the same spin counts the same flips at any step length.
    rotation += hip->rigidbody->angularVelocity().z * dt * wd::kRadToDeg;
    // Both directions count, but opposite turns cancel: 300 degrees forward and 300 back pay
    // nothing. The excess beyond 360 is dropped by the reset. The third flip of a run pays three
    // times STICK_FLIP_SCORE.
    if (std::fabs(rotation) > 360) {
        rotation = 0;
        addScore(wd::roundHalfEven(double(TotalFlipCount + 1) * STICK_FLIP_SCORE), SCORE_TYPE::FLIP);
        TotalFlipCount += 1;
    }

    // Sums the length of the hip's path, so moving to and fro adds up.
    TotalDistance += speed * dt;
    maxVelocity = std::max(maxVelocity, speed);

    const DOLL_SIMULATE_STATE next = evaluateState();
    // Springs are set only on a change of state, not at each step.
    if (next != state) {
        state = next;
        applyBehaviour(next);
    }
}

// Tests in order of priority: a crippled doll goes limp even on its vehicle, riding comes before
// ground and flight, and only a doll clear of both is judged by its vertical speed.
DOLL_SIMULATE_STATE Doll::evaluateState() {
    const wd::Vec3 hipPos = hip->rigidbody->position();
    const wd::Vec3 hipVel = hip->rigidbody->velocity();
    bool nearVehicle = false;
    if (onVehicle) {
        nearVehicle = wd::Physics::firstOverlap(hipPos, 5, [](wd::Collider& c) {
                          wd::GameObject& o = c.gameObject();
                          return o.getComponent<VehiclePart>() || (o.parent() && o.parent()->getComponent<VehiclePart>());
                      }) != nullptr;
        // One way during a run: nothing here sets it again, so a doll that has moved away from its
        // vehicle does not return to the riding state by passing near it.
        if (!nearVehicle) onVehicle = false;
    }
    if (contains(listBreakPart, "Head") || contains(listTearedPart, "Head") || contains(listTearedPart, "Chest") ||
        contains(listTearedPart, "Spine"))
        return DOLL_SIMULATE_STATE::RELAX;
    // The second test keeps a doll that has lost its grips in the riding pose for as long as a
    // vehicle part is near; a ride without grips never gets this state.
    if (nearVehicle && (holdVehicle() || !holderJoints.empty())) return DOLL_SIMULATE_STATE::ON_VEHICLE;
    DollPart* head = findPart("Head");
    // Where the head will be in half a second at the hip's velocity: at (10, -20) the point lies
    // (5, -10) from the head. The doll can so brace before it lands.
    const wd::Vec3 ahead = (head ? head->transform().position() : hipPos) + 0.5f * hipVel;
    const bool groundAhead =
        wd::Physics::firstOverlap(ahead, 3.2f, [](wd::Collider& c) { return c.gameObject().getComponent<Ground>() != nullptr; });
    // Near the ground only a fast doll braces; at `relaxVelocity` or below it goes limp.
    if (groundAhead || isGrounded)
        return glm::length(hipVel) > relaxVelocity ? DOLL_SIMULATE_STATE::GROUND_DEFEND : DOLL_SIMULATE_STATE::RELAX;
    // Rising slower than 3 already counts as falling, so the change comes shortly before the top
    // of the arc.
    return hipVel.y > 3 ? DOLL_SIMULATE_STATE::FLY_UP : DOLL_SIMULATE_STATE::FLY_DOWN;
}

// Names the doll does not have are skipped without a log entry.
void Doll::setSprings(const std::map<std::string, float>& targets) {
    for (auto& [name, angle] : targets)
        if (DollPart* part = findPart(name)) part->SetSpring(springForce, 0, angle);
}

void Doll::applyBehaviour(DOLL_SIMULATE_STATE s) {
    // Cleared first, so that leaving FLY_DOWN stops the arm and leg cycle in update.
    flyingDown = false;
    switch (s) {
    case DOLL_SIMULATE_STATE::ON_VEHICLE:
        // Twice the usual stiffness and no target angle passed, unlike the other states.
        for (auto& [name, part] : parts) part->SetSpring(2 * springForce, 0);
        break;
    case DOLL_SIMULATE_STATE::RELAX:
        for (auto& [name, part] : parts) part->SetSpring(0.75f * springForce, 0, 0);
        break;
    case DOLL_SIMULATE_STATE::FLY_UP: setSprings(kFlyUp); break;
    case DOLL_SIMULATE_STATE::GROUND_DEFEND: setSprings(kGroundDefend); break;
    case DOLL_SIMULATE_STATE::FLY_DOWN:
        // Sets no springs itself; update does so from the next frame on, starting at the first
        // half of the cycle.
        flyDownPhase = 0;
        flyingDown = true;
        break;
    }
}

// ---- Each frame ----

void Doll::update() {
    if (!simulating()) return;
    if (flyingDown) {
        flyDownPhase += wd::Time::deltaTime();
        // The cycle restarts at 0. Arms and legs swap targets at its midpoint: with a
        // `flyDownPhaseTime` of 1, the right arm aims for 130 degrees at 0.3 and for 100 at 0.7.
        if (flyDownPhase > flyDownPhaseTime) flyDownPhase = 0;
        const bool first = flyDownPhase < flyDownPhaseTime * 0.5f;
        setSprings({{"Spine", -5},
                    {"Chest", -5},
                    {"Head", -10},
                    {"RightKnee", -10},
                    {"LeftKnee", -10},
                    {"LeftFoot", -15},
                    {"RightFoot", -15},
                    {"RightArm", first ? 130.0f : 100.0f},
                    {"RightHand", first ? 45.0f : 55.0f},
                    {"LeftArm", first ? 100.0f : 130.0f},
                    {"LeftHand", first ? 55.0f : 45.0f},
                    {"RightLeg", first ? 15.0f : 75.0f},
                    {"LeftLeg", first ? 75.0f : 15.0f}});
    }
    // Holds in each frame without a working grip, so stopEngine is called repeatedly and must
    // tolerate that. A ride that never had grips is stopped in the same way.
    if (!holdVehicle()) {
        if (gc) gc->ejectButton.show(false);
        if (Vehicle* vehicle = holdingVehicle.get()) vehicle->stopEngine();
    }
}
