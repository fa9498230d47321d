/*
 * Runs a small JSON-built cart and single-purpose kits through the real game loop and checks
 * parts, engine, sounds, scoring, buttons and hand grips. The fixture turns JSON into a template,
 * places it in both the catalogue and the hub's pool, has the game controller create item 0 and
 * steps one frame before handing out the live object. Tests then start the simulation at a chosen
 * power, let time pass with runFor and read the results from the object, the controller or a
 * recorder. Tests that record sounds or particles declare the recorder before the game starts, so
 * that nothing early is missed.
 */
#include "GameFixture.h"
#include "support/RecordingEffects.h"
#include "content/KitBuilder.h"
#include "content/VehicleBuilder.h"
#include "core/Bomb.h"
#include "core/DollPart.h"
#include "core/Kit.h"
#include "core/Vehicle.h"
#include "core/VehiclePart.h"
#include "core/VehicleWheel.h"
#include "platform/audio/AudioClip.h"
#include "platform/base/NumberExtension.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"

using namespace wdtest;

namespace {

// A small cart: a body, two wheels (one named so only in the middle of its name), a loose
// panel on a weak joint and a crate its rider carries (tagged so that it is no part).
nlohmann::json cart(const std::string& kind = "Vehicle", nlohmann::json settings = nlohmann::json::object()) {
    // An empty parent leaves the key out altogether, which is how Body becomes the root that the
    // other parts hang from.
    auto part = [](std::string name, std::string parent, nlohmann::json pos, nlohmann::json size, double mass) {
        nlohmann::json p = {{"name", name}, {"shape", "box"}, {"pos", pos}, {"size", size}, {"mass", mass}, {"color", "AA3333"}};
        if (!parent.empty()) p["parent"] = parent;
        return p;
    };
    nlohmann::json front = {{"name", "FrontWheelLeft"}, {"parent", "Body"},     {"shape", "circle"},
                            {"pos", {1.6, -1.9}},       {"size", {1.2, 1.2}},   {"mass", 3},
                            {"joint", "hinge"},         {"pivot", {1.6, -1.9}}, {"motorForce", 900}};
    // The rear wheel is a copy of the front one, so hinge and motor are equal; pos and pivot are
    // moved together to keep the hinge at the wheel's centre.
    nlohmann::json rear = front;
    rear["name"] = "RearWheel";
    rear["pos"] = rear["pivot"] = {-1.6, -1.9};
    nlohmann::json crate = part("Crate", "Body", {0.8, -0.8}, {0.4, 0.4}, 1);
    crate["tag"] = "CustomItem";
    // A break force of 1e9 keeps the joints whole unless a test lowers it. The engine and motor
    // numbers are the full-power values that tests scale by their start power.
    return {
        {"id", 0},
        {"itemName", "Test Cart"},
        {"kind", kind},
        {"prefix", "Car"},
        {"engine", "engine_test"},
        {"breakForce", 1e9},
        {"targetVelocity", 600},
        {"settings", settings},
        {"parts",
         {part("Body", "", {0, -1.4}, {4, 0.4}, 20), front, rear, part("Panel", "Body", {-2.3, -1.0}, {0.4, 0.8}, 2), crate}}};
}

// Logs every clip name asked for, separately from the base's list of played sounds, so a test can
// tell a sound never requested from one requested but not played. It returns a generated tone,
// which gives the caller a clip to work with.
struct AskingSounds : RecordingSounds {
    std::vector<std::string> asked;
    std::shared_ptr<wd::AudioClip> GetClip(const std::string& clip) override {
        asked.push_back(clip);
        return wd::AudioClip::tone(220, 0.5f);
    }
};

class VehicleTest : public GameFixture {
protected:
    // The catalogue is filled before play, so a game started here begins with the test vehicle.
    // When a game is already running play is skipped, and the hub's pool has to be replaced by
    // hand for index 0 to mean the new template. The pointer is borrowed from the controller.
    Vehicle* useVehicle(const nlohmann::json& data) {
        catalogue.vehicles = {content::makeVehicleTemplate(data, "test vehicle")};
        if (!gc) play("Flat Test");
        hub()->vehiclePoolPrefab = catalogue.vehicles;
        gc->createVehicle(0);
        driver.step(1);
        return gc->currentVehicle.get();
    }
    // Follows the same path as useVehicle and can be combined with it in one game, because the
    // level is started only while gc is unset.
    Kit* useKit(const nlohmann::json& data) {
        catalogue.kits = {content::makeKitTemplate(data, "test kit")};
        if (!gc) play("Flat Test");
        hub()->kitPoolPrefab = catalogue.kits;
        gc->createKit(0);
        driver.step(1);
        return gc->currentKit.get();
    }
    // Kits differ only in kind, number of uses and settings; the attachment to the chest and the
    // round body stay the same, so a difference in behaviour comes from those three.
    static nlohmann::json kitData(const std::string& kind, int uses, nlohmann::json settings) {
        return {{"id", 0},
                {"itemName", "Test " + kind},
                {"kind", kind},
                {"useCount", uses},
                {"partToAttach", "Chest"},
                {"localAttachPosition", {-0.6, 0}},
                {"settings", settings},
                {"body", {{"shape", "circle"}, {"size", {0.5, 0.5}}, {"mass", 1}}}};
    }
};

} // namespace

TEST_F(VehicleTest, PartsAreFoundByNameAndTag) {
    Vehicle* v = useVehicle(cart());
    ASSERT_NE(v, nullptr);
    std::vector<std::string> parts, wheels;
    // The vectors are compared element by element, so this also pins the order of parts to their
    // order in the JSON.
    for (VehiclePart* p : v->parts) {
        parts.push_back(p->gameObject().name());
        if (dynamic_cast<VehicleWheel*>(p)) wheels.push_back(p->gameObject().name());
    }
    EXPECT_EQ(parts, (std::vector<std::string>{"Body", "FrontWheelLeft", "RearWheel", "Panel"}))
        << "the CustomItem crate is no part";
    EXPECT_EQ(wheels, (std::vector<std::string>{"FrontWheelLeft", "RearWheel"}))
        << "\"Wheel\" anywhere in the name makes a wheel";
    // Finding the crate first proves that it was built; without this a missing object would pass
    // for an object that is no part.
    wd::GameObject* crate = v->gameObject().findChild("Body/Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->getComponent<VehiclePart>(), nullptr);
    // Set-up: break limits on every joint, faster spin allowed, core parts are those hung from an
    // unjointed object.
    for (VehiclePart* p : v->parts) {
        EXPECT_FLOAT_EQ(p->rigidbody->maxAngularVelocity(), 20) << p->gameObject().name();
        // Body is the root and has no joint, so the limit is compared only where a joint exists.
        if (wd::Joint* j = p->partJoint.get()) EXPECT_FLOAT_EQ(j->breakForce(), 1e9f);
        EXPECT_TRUE(p->corePart) << p->gameObject().name() << " hangs from the unjointed body";
        EXPECT_FALSE(p->listSprite.empty()) << p->gameObject().name();
    }
}

TEST_F(VehicleTest, AnEarlyEjectLeavesTheEngineRunningForOneSecondThenItStopsOnce) {
    AskingSounds sounds;
    Vehicle* v = useVehicle(cart());
    int stops = 0;
    v->onStopEngine.add([&] { ++stops; });
    // Half power: the cart's target velocity of 600 becomes 300 and the wheel's motor force of 900
    // becomes 450.
    gc->startSimulate(0.5f);
    ASSERT_TRUE(v->running);
    EXPECT_EQ(sounds.asked, (std::vector<std::string>{"engine_test"}));
    EXPECT_TRUE(v->engineAudio->loop);
    ASSERT_EQ(v->wheels.size(), 2u);
    EXPECT_TRUE(v->wheels[0]->wheelHingeJoint->useMotor());
    EXPECT_FLOAT_EQ(v->wheels[0]->wheelHingeJoint->motor().targetVelocity, 300) << "target speed x power";
    EXPECT_FLOAT_EQ(v->wheels[0]->wheelHingeJoint->motor().force, 450) << "the wheel's own motor force x power";
    gc->Eject();
    // The checks at 0.9 s and 1.1 s after the eject bracket the one-second delay, leaving a tenth
    // on each side for frame rounding.
    runFor(0.9);
    EXPECT_TRUE(v->running) << "not before one second";
    EXPECT_EQ(stops, 0);
    EXPECT_GT(v->engineAudio->pitch, 1.0f) << "the pitch climbs while it runs";
    runFor(0.2);
    EXPECT_FALSE(v->running);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(v->wheels[0]->wheelHingeJoint->useMotor());
    runFor(0.5);
    EXPECT_EQ(stops, 1) << "the doll asks every frame; the engine stops once";
}

TEST_F(VehicleTest, AVehicleToldToBeSilentNeverSoundsWhateverItsKind) {
    AskingSounds sounds;
    // Each kind comes with the settings it is given in this test; the parts, and with them the
    // engine clip name, are the same for all five.
    const std::vector<std::pair<std::string, nlohmann::json>> kinds = {
        {"Vehicle", nlohmann::json::object()},
        {"UFO", {{"pushRigid", "Body"}, {"flyForce", 1000}, {"flyTime", 1}}},
        {"FireworkMissile", {{"launchDuration", 0.5}, {"launchForce", 10}, {"startpush", {1, 0}}, {"endpush", {-1, 0}}}},
        {"BouncyBall", {{"bounceForce", 10}}},
        {"Canon", {{"shootForce", 10}}}};
    for (bool allowed : {false, true})
        for (auto& [kind, settings] : kinds) {
            // Cleared before the vehicle is created, so requests made during creation count
            // against the silent pass too.
            sounds.asked.clear();
            sounds.played.clear();
            Vehicle* v = useVehicle(cart(kind, settings));
            ASSERT_NE(v, nullptr) << kind;
            // Set after creation but before the start, so the flag has to be read when the engine
            // starts or later.
            v->allowSound = allowed;
            gc->startSimulate(1.0f);
            runFor(0.6);
            if (!allowed) {
                EXPECT_TRUE(sounds.asked.empty()) << kind;
                EXPECT_TRUE(sounds.played.empty()) << kind;
                EXPECT_FALSE(v->engineAudio->isPlaying()) << kind;
            } else if (kind != "Canon") {
                EXPECT_EQ(sounds.asked, (std::vector<std::string>{"engine_test"})) << kind;
            } else {
                EXPECT_EQ(sounds.count("cannon"), 1);
            }
            // Ends the run and gives the game a frame before the next kind is created in the same
            // level.
            gc->resetSimulate();
            driver.step(1);
            sounds.asked.clear();
        }
}

TEST_F(VehicleTest, ABrokenJointScoresTwentyFivePointsPerMassWithGears) {
    struct Case {
        float force, mass;
        int64_t points;
    };
    // The score is 25 times the mass, rounded half to even: mass 0.5 gives 12.5 and so 12. The
    // force adds nothing at 1.1e9, but at 1.2e9 it adds 2000 to the 50 points of mass 2.
    for (const Case& c : {Case{0, 2, 50}, Case{1.1e9f, 2, 50}, Case{1.2e9f, 2, 2050}, Case{5e4f, 3, 75}, Case{0, 0.5f, 12}})
        EXPECT_EQ(VehiclePart::breakScore(c.force, c.mass), c.points) << c.force << " " << c.mass;

    RecordingParticles particles;
    nlohmann::json data = cart();
    data["breakForce"] = 300; // the panel's joint gives at the first knock
    Vehicle* v = useVehicle(data);
    gc->startSimulate(1.0f);
    runFor(4.0);
    // How many joints give way is left to the physics, so only a minimum is required; the exact
    // score is worked out below from the parts that came loose.
    ASSERT_GE(v->totalBreaks, 1);
    EXPECT_EQ(particles.count("gears"), v->totalBreaks);
    int64_t expected = 0;
    // Body has no joint from the start and would look broken, hence the exclusion by name. A lost
    // panel of mass 2 adds 50, a lost wheel of mass 3 adds 75.
    for (VehiclePart* p : v->parts)
        if (!p->partJoint.get() && p->gameObject().name() != "Body") expected += wd::roundHalfEven(25.0 * p->rigidbody->mass());
    EXPECT_EQ(gc->score.vehicleScore, expected);
}

TEST_F(VehicleTest, ABombOnABodyPartWaitsWhateverTheKnockAndGoesOffOnTheGround) {
    RecordingParticles particles;
    Kit* kit = useKit(kitData("Bomb", 1, {{"triggerForce", 5}, {"blowForce", 10}, {"blowRadius", 3}}));
    auto* bomb = dynamic_cast<Bomb*>(kit);
    ASSERT_NE(bomb, nullptr);
    // Loose, dropped fast onto a body part that is no ground: nothing.
    bomb->gameObject().setParent(nullptr, true);
    wd::GameObject* limb = wd::GameObject::create("Limb");
    limb->transform().setPosition({0, 30, 0});
    // Kinematic, so the limb stays at height 30 instead of falling or being knocked away by the
    // bomb.
    limb->addComponent<wd::Rigidbody>()->setKinematic(true);
    limb->addComponent<wd::BoxCollider>(wd::Vec3(4, 1, 1));
    limb->addComponent<DollPart>();
    bomb->transform().setPosition({0, 32, 0});
    bomb->rigidbody->setKinematic(false);
    // The centres are two units apart, so at 40 units a second the hit comes within about 0.05 s
    // and the rest of the second is spent lying on the limb.
    bomb->rigidbody->setVelocity({0, -40, 0});
    runFor(1.0);
    // A blast also takes the kit away from the controller, as the end of the test shows, so a kit
    // still present means it has not gone off.
    ASSERT_NE(gc->currentKit.get(), nullptr) << "resting on a body part it never goes off";
    EXPECT_EQ(particles.count("explosion"), 0);
    // Slid off onto the floor at speed: the blast.
    limb->setActive(false);
    // The bomb had come to rest, so it needs a new speed; at 30 units a second, two seconds cover
    // 60 units even before gravity adds to it.
    bomb->rigidbody->setVelocity({0, -30, 0});
    runFor(2.0);
    EXPECT_EQ(gc->currentKit.get(), nullptr);
    EXPECT_EQ(particles.count("explosion"), 1);
}

TEST_F(VehicleTest, APinwheelWithNoUsesLeftDoesNothing) {
    Kit* kit = useKit(kitData("PinWheel", 1, {{"launchDuration", 0.5}, {"launchForce", 100}}));
    gc->startSimulate(0.5f);
    ASSERT_TRUE(gc->useKitButton.visible);
    // Going through the controller spends the single use and starts one routine, which has ended
    // by the time a full second has passed, its launch lasting 0.5 s.
    gc->UseKit();
    EXPECT_EQ(kit->useCount, 0);
    EXPECT_EQ(kit->runningRoutineCount(), 1u);
    EXPECT_FALSE(gc->useKitButton.visible) << "no use left: the button goes";
    runFor(1.0);
    EXPECT_EQ(kit->runningRoutineCount(), 0u);
    // Called on the kit directly, since the button is hidden. With the count at zero it returns 0,
    // starts no routine and does not take the count below zero.
    EXPECT_EQ(kit->useKit(), 0);
    EXPECT_EQ(kit->runningRoutineCount(), 0u) << "an empty pinwheel lifts nothing";
    EXPECT_EQ(kit->useCount, 0);
}

TEST_F(VehicleTest, AfterTheMissileExplodesTheUseButtonIsGoneEvenWithUsesLeft) {
    RecordingParticles particles;
    useKit(kitData("Missile", 3, {{"launchDuration", 0.3}, {"launchForce", 100}, {"blowForce", 1}, {"blowRadius", 2}}));
    gc->startSimulate(0.5f);
    // Spends one of three uses. The explosion then removes the kit itself, so the button must go
    // although two uses were never spent.
    gc->UseKit();
    EXPECT_TRUE(gc->useKitButton.visible) << "two uses left while it flies";
    runFor(1.0);
    EXPECT_EQ(particles.count("explosion"), 1);
    EXPECT_FALSE(gc->useKitButton.visible);
    EXPECT_EQ(gc->currentKit.get(), nullptr);
}

TEST_F(VehicleTest, UseKitAndEjectShowOnlyWithAKitAndAVehicle) {
    play("Flat Test");
    gc->startSimulate(0.5f);
    EXPECT_FALSE(gc->useKitButton.visible);
    EXPECT_FALSE(gc->ejectButton.visible);
    // The first run had neither item. Both are added to the same level after a reset, and a second
    // start is needed before the buttons are looked at again.
    gc->resetSimulate();
    driver.step(1);
    useVehicle(cart());
    useKit(kitData("Bomb", 1, {{"triggerForce", 500}}));
    gc->startSimulate(0.5f);
    EXPECT_TRUE(gc->useKitButton.visible);
    EXPECT_TRUE(gc->ejectButton.visible);
}

TEST_F(VehicleTest, ALockedBodyTurnsFreeWhenTheEngineStops) {
    nlohmann::json data = cart();
    // Index 0 is Body. Despite how the key reads, true means that the rotation is frozen until the
    // engine stops and only then set free.
    data["parts"][0]["freeRotateZ"] = true;
    Vehicle* v = useVehicle(data);
    wd::Rigidbody* body = v->PartToPush()->rigidbody;
    EXPECT_TRUE(body->freezeRotation()) << "frozen from the start";
    gc->startSimulate(0.5f);
    gc->Eject();
    runFor(0.5);
    EXPECT_TRUE(body->freezeRotation());
    // 1.2 s after the eject in total, which is past the one-second delay before the engine stops.
    runFor(0.7);
    EXPECT_FALSE(v->running);
    EXPECT_FALSE(body->freezeRotation()) << "bound to the engine stop";
}

// A hand on a panel that breaks off lets go at once; a hand on the body keeps holding.
TEST_F(VehicleTest, AGripOnAPieceThatBreaksAwayLetsGoAndOneOnTheBodyHolds) {
    nlohmann::json data = cart();
    data["holdMultiple"] = 200; // grips that no knock of this test tears
    Vehicle* v = useVehicle(data);
    gc->startSimulate(0.2f);
    // Grips 0 and 1 are used by index below, so both must exist.
    ASSERT_GE(doll()->holderJoints.size(), 2u);
    auto partNamed = [v](const std::string& name) {
        for (VehiclePart* p : v->parts)
            if (p->gameObject().name() == name) return p;
        return static_cast<VehiclePart*>(nullptr);
    };
    VehiclePart* panel = partNamed("Panel");
    VehiclePart* body = partNamed("Body");
    ASSERT_TRUE(panel && body);
    // Looks the joint up afresh at each call, because letting go may destroy it and a stored
    // pointer would then dangle.
    auto grip = [this](size_t i) { return doll()->holderJoints[i].get(); };
    // The hands are reconnected by hand, so the test does not depend on which parts the doll
    // happened to grab.
    grip(0)->setConnectedBody(panel->rigidbody);
    grip(1)->setConnectedBody(body->rigidbody);
    runFor(0.2);
    // Makes sure that the grip survives ordinary driving first; otherwise the release below could
    // not be put down to the panel breaking off.
    ASSERT_TRUE(grip(0) && grip(0)->enabled());
    EXPECT_FALSE(panel->cameOff());

    panel->partJoint->setBreakForce(0.01f); // its own weight tears it off
    runFor(0.2);
    EXPECT_TRUE(panel->cameOff());
    EXPECT_FALSE(body->cameOff());
    // Letting go counts whether the joint was destroyed or merely disabled, so null is tested
    // before enabled is read.
    EXPECT_TRUE(!grip(0) || !grip(0)->enabled()) << "let go of the loose panel";
    ASSERT_NE(grip(1), nullptr);
    EXPECT_TRUE(grip(1)->enabled());
    EXPECT_TRUE(doll()->holdVehicle());
}
