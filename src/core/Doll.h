/*
 * Holds the shared state and the operations that make separate body parts act as one ragdoll. The
 * parts reach back into it: a DollPart reads its damage thresholds, its lists of broken and torn
 * parts, its sound switch and its blood prefab names, and raises onSound through it. News travels
 * the other way through the parts' hit, break and tear events, whose parameters the OnPart methods
 * match. References to scene objects are kept as wd::Ref where they may vanish during play, and as
 * plain pointers elsewhere.
 */
#pragma once
#include "core/DollPart.h"
#include "core/GameTypes.h"
#include "core/InstantiateObject.h"
#include "platform/base/Event.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Color.h"

#include <map>
#include <string>
#include <vector>

class DollAnima;
class GameController;
class Vehicle;
namespace wd {
class AudioSource;
class Collider;
class FixedJoint;
} // namespace wd

enum class DOLL_SIMULATE_STATE : int32_t { ON_VEHICLE = 0, GROUND_DEFEND = 1, FLY_UP = 2, FLY_DOWN = 3, RELAX = 4 };
const char* toString(DOLL_SIMULATE_STATE state);

// The crash dummy: a ragdoll of named body parts, posed before the launch, then driven by physics
// with joint springs that follow its situation. Earns air and flip points and tells the controller
// when it has come to rest.
class Doll : public InstantiateObject {
public:
    static constexpr float STICK_AIR_SCORE = 100;
    static constexpr float STICK_FLIP_SCORE = 200;

    DollAnima* anima = nullptr;
    wd::Color mainColor = wd::Color::white();
    wd::Color alterColor = wd::Color::white();
    // Plain pointers, so erasing an entry does not destroy the part. Look names up with find:
    // operator[] would insert a null part for an unknown name.
    std::map<std::string, DollPart*> parts;
    // Damage must be strictly above this to break a bone, and strictly above minDamage to count at
    // all. With minDamage 10 and partBreakForce 50, damage 10 is ignored, 11 to 50 is a hit, and
    // 51 breaks the bone.
    int32_t partBreakForce = 0;
    int32_t partJointBreakForce = 0;
    int32_t minDamage = 0;
    float pushForce = 0;
    // Part names. A part listed here takes no further damage, because DollPart::isTorn searches
    // this list.
    std::vector<std::string> listTearedPart;
    // Part names. A core part found here breaks without slow motion.
    std::vector<std::string> listBreakPart;
    DollPart* hip = nullptr;
    wd::Ref<wd::GameObject> pushStart, pushEnd;
    std::vector<wd::Ref<wd::GameObject>> Holders;
    float startAirTime = 0;
    int32_t airCount = 0;
    float rotation = 0; // degrees turned since the last flip
    float maxVelocity = 0;
    float TotalAirTime = 0;
    float TotalFlipCount = 0;
    float TotalDistance = 0;
    bool isGrounded = true;
    bool onVehicle = false;
    // A Ref gives null once its joint is destroyed, so test get() before using an entry.
    std::vector<wd::Ref<wd::FixedJoint>> holderJoints;
    std::vector<GroundDetector*> checkGD;
    float relaxVelocity = 6;
    bool flyingDown = false;
    float flyDownPhase = 0;
    float flyDownPhaseTime = 1;
    float springForce = 0;
    DOLL_SIMULATE_STATE state = DOLL_SIMULATE_STATE::RELAX;
    GameController* gc = nullptr;
    int32_t currentPose = 0;
    wd::LayerMask groundLayer = wd::kAllLayers;
    float holderBreakForce = 0;
    float startSimulateTime = 0;
    wd::Ref<Vehicle> holdingVehicle;
    std::string bloodPrefab = "Blood", bloodTearPrefab = "BloodTear";
    // Parts raise onSound only when both this and the player's sound setting are on.
    bool allowSound = true;
    PlayMode currentPlayMode = PlayMode::Normal;
    int32_t totalBoneBreaks = 0, totalHeadBreaks = 0, totalSpineBreak = 0, totalArmBreak = 0, totalLegBreak = 0,
            totalDismemberments = 0;
    std::string savedPrefix;

    // Sounds the doll would make ("scream", "ouch", "hit", "bonebreak"), for the scene's audio.
    wd::Event<const std::string&> onSound;
    bool screaming = false;
    float pitch = 1;
    wd::AudioSource* scream = nullptr;
    wd::AudioSource* ouch = nullptr;
    std::string ouchClip = "ouch", screamClip = "scream";

    DollPart* getPart(const std::string& name) const;  // logs an error for a name the doll lacks
    DollPart* findPart(const std::string& name) const; // null for a name the doll lacks
    wd::Transform* TransformToFollow() const;
    bool holdVehicle() const;
    static float getPartDamageMultiplier(const std::string& name);

    void loadPose(const std::string& prefix, int index, bool isCheckSaved);
    void nextPose();
    void prevPose();

    void StartSimulate(float amount, Vehicle* vehicle);
    void eject();
    void RandomPushUp();
    void ShowBoneAll();
    void FreezeDoll();
    void NoVelocity();
    // DollPart::IgnoreCollider forwards here, so a collider handed to one part becomes the doll's
    // concern.
    void IngnoreCollider(wd::Collider& collider);
    void Scream();
    void StopScream();
    void OnGameTimeChange(float timeScale);
    // The part raises its hit event before it tests for a broken bone and checks isTorn again
    // afterwards, so tearing the part during the event cancels the break.
    void OnPartHit(int damage, DollPart* part);
    void OnPartBreak(int damage, DollPart* part);
    void OnPartTear(DollPart* part);
    void ejectMenuVisual();

    void awake() override;
    void start() override;
    void onDestroy() override;
    void fixedUpdate() override;
    void update() override;

private:
    bool simulating() const;
    static float now();
    void gripVehicle(Vehicle* vehicle);
    void releaseGrips();
    void letGoOfLoosePieces();
    void launchPush(float amount);
    DOLL_SIMULATE_STATE evaluateState();
    void applyBehaviour(DOLL_SIMULATE_STATE s);
    void setSprings(const std::map<std::string, float>& targets);
    void addScore(int64_t amount, SCORE_TYPE type);

    struct Subscription {
        // Not owning; the three ids belong to this part's events and mean nothing on another part.
        DollPart* part;
        uint64_t hit, brk, tear;
    };
    std::vector<Subscription> subscriptions_;
    uint64_t timeListener_ = 0;
    bool listeningTime_ = false;
};
