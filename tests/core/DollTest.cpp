/*
 * Tests the doll as a whole: stepping through poses, points for air time and flips, the push at
 * launch, the states its limbs pass through in a fall, the time limit and ejecting. Flight
 * measurements use a doll reduced to its hip and far above the floor, so that no limb or contact
 * disturbs the numbers, while the limb states need the full doll. A test that moves the doll does
 * so before the launch and steps once in between. Results are read from the doll and from the
 * controller's score.
 */
#include "GameFixture.h"
#include "core/DollAnima.h"
#include "core/Level.h"
#include "platform/base/Log.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/render/PoseAnimator.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using namespace wdtest;

namespace {

class DollTest : public GameFixture {
protected:
    // A launched one-part doll far above the flat floor, in free flight.
    void flying(float gravity = content::kGravity) {
        useDoll(dollSettings(), hipOnly());
        play("Flat Test");
        engine.findSystem<wd::PhysicsWorld>()->setGravity({0, gravity, 0});
        doll()->transform().setPosition({0, 5000, 0});
        driver.step(1);
        gc->startSimulate(0);
    }
};

} // namespace

TEST_F(DollTest, PosesStepThroughTheirPrefixAndWrapAround) {
    play("Flat Test");
    Doll* d = doll();
    // Car has poses 0 to 2, so stepping back from 0 gives 2 and stepping on from 2 gives 0.
    d->loadPose("Car", 0, false);
    d->prevPose();
    EXPECT_EQ(d->currentPose, 2) << "before pose 0 of Car comes its last pose";
    d->nextPose();
    EXPECT_EQ(d->currentPose, 0);
    // With the last argument true, the old index survives only if the prefix is the one already
    // loaded: Car stays at 2, while NoVehicle ignores the 2 and starts at 0.
    d->loadPose("Car", 2, true);
    EXPECT_EQ(d->currentPose, 2) << "the same prefix keeps its index";
    d->loadPose("NoVehicle", 2, true);
    EXPECT_EQ(d->currentPose, 0) << "another prefix starts at pose 0";
    EXPECT_EQ(d->anima->anima->currentState(), "NoVehicle0");
    d->nextPose();
    EXPECT_EQ(d->anima->anima->currentState(), "NoVehicle1");

    wd::LogCapture capture;
    // A prefix without poses has a maximum of -1. Stepping then logs a message and leaves the
    // index at 0 instead of wrapping.
    d->loadPose("Spaceship", 0, false);
    d->nextPose();
    EXPECT_EQ(d->currentPose, 0);
    EXPECT_TRUE(capture.contains("no pose name!"));
    EXPECT_EQ(d->anima->getMaxPose("Spaceship"), -1);
    EXPECT_EQ(d->anima->getMaxPose("DevilBatCar"), 3);
}

TEST_F(DollTest, AFlightEarnsAirPointsAtEveryHalfSecondAfterTheFirst) {
    flying();
    // Awards have fallen due at 0.5, 1.0 and 1.5 s, each worth 100 more than the one before. The
    // later 0.5 s carries the flight past 2.0 s and adds a fourth, worth 400.
    runFor(1.6);
    EXPECT_EQ(gc->score.airScore, 100 + 200 + 300);
    EXPECT_EQ(doll()->airCount, 3);
    EXPECT_NEAR(doll()->TotalAirTime, 1.6, 0.02);
    runFor(0.5);
    EXPECT_EQ(gc->score.airScore, 100 + 200 + 300 + 400);
}

TEST_F(DollTest, TouchingTheGroundForOneStepStartsTheAirAwardsAgain) {
    flying();
    runFor(1.1);
    ASSERT_EQ(gc->score.airScore, 300);
    doll()->hip->touchGround = true; // a landing that lasts one step
    driver.step(1);
    doll()->hip->touchGround = false;
    // The landing puts both the clock and the size of the award back: 0.55 s later comes 100
    // again, not the 300 that would have been next.
    runFor(0.55);
    EXPECT_EQ(gc->score.airScore, 300 + 100);
}

TEST_F(DollTest, AFlipIsATurnInGameTimeAtAnySpeedOfTime) {
    flying(0);
    wd::Rigidbody* hip = doll()->hip->rigidbody;
    hip->setAngularDrag(0);
    hip->setAngularVelocity({0, 0, 6}); // a turn every 1.05 s
    hip->setDrag(0);
    hip->setVelocity({10, 0, 0}); // fast enough never to count as resting
    // Without gravity or drag the spin stays constant: 6 rad/s for 3.3 s is 19.8 rad, or 3.15
    // turns, which makes three flips.
    runFor(3.3);
    EXPECT_EQ(doll()->TotalFlipCount, 3);
    EXPECT_EQ(gc->score.flipScore, 200 + 400 + 600);
    // The same spin for the same game time in slow motion, with twice the steps.
    GameTimeManager::instance()->slowTime(100);
    // Both stretches together are 39.6 rad, or 6.3 turns, hence six flips in all. Counting per
    // step or in real time would give another number here.
    runFor(3.3);
    EXPECT_EQ(doll()->TotalFlipCount, 6);
}

TEST_F(DollTest, APushMarkerThatTouchesNothingPushesNothingAndStaysVisible) {
    nlohmann::json skeleton = hipOnly();
    skeleton["pushStart"] = {-50, 50};
    skeleton["pushEnd"] = {-40, 50};
    useDoll(dollSettings(), skeleton);
    play("Flat Test");
    gc->startSimulate(1);
    EXPECT_TRUE(doll()->pushStart->activeSelf());
    driver.step(2);
    // Only x is checked, because gravity still acts on y.
    EXPECT_NEAR(doll()->hip->rigidbody->velocity().x, 0, 1e-3);
}

TEST_F(DollTest, TheLaunchPushActsOnEveryPartNearTheMarker) {
    play("Flat Test");
    gc->startSimulate(1);
    EXPECT_FALSE(doll()->pushStart->activeSelf());
    driver.step(1);
    EXPECT_GT(doll()->hip->rigidbody->velocity().x, 5.0f);
    for (auto& [name, part] : doll()->parts) EXPECT_FALSE(part->rigidbody->isKinematic()) << name;
    EXPECT_EQ(doll()->hip->gameObject().parent(), &doll()->gameObject()) << "parts hang straight under the doll";
}

TEST_F(DollTest, ABrokenHeadLeavesTheDollLimpForTheRestOfTheRun) {
    play("Flat Test");
    doll()->transform().setPosition({0, 400, 0});
    driver.step(1);
    gc->startSimulate(0);
    driver.step(10);
    // Without this check the loop below could pass on a doll that was limp before its head broke.
    ASSERT_NE(doll()->state, DOLL_SIMULATE_STATE::RELAX) << "falling";
    doll()->getPart("Head")->Damage(1000, {0, 0, 0});
    for (int i = 0; i < 120; ++i) {
        driver.step(1);
        ASSERT_EQ(doll()->state, DOLL_SIMULATE_STATE::RELAX) << "step " << i;
    }
    const wd::JointSpring spring = doll()->getPart("RightArm")->partHingeJoint->spring();
    // Limp still means a spring: three quarters of the normal force, pulling towards angle 0.
    EXPECT_FLOAT_EQ(spring.spring, 0.75f * doll()->springForce);
    EXPECT_FLOAT_EQ(spring.targetPosition, 0);
}

TEST_F(DollTest, AFallingDollFliesDownWithSwingingLimbsAndBracesNearTheGround) {
    play("Flat Test");
    doll()->transform().setPosition({0, 600, 0});
    driver.step(1);
    gc->startSimulate(0);
    driver.stepUntil([&] { return doll()->state == DOLL_SIMULATE_STATE::FLY_DOWN; }, 120);
    EXPECT_TRUE(doll()->flyingDown);
    driver.step(1); // the limbs are driven each frame
    EXPECT_FLOAT_EQ(doll()->getPart("RightArm")->partHingeJoint->spring().targetPosition, 130);
    driver.stepUntil([&] { return doll()->state == DOLL_SIMULATE_STATE::GROUND_DEFEND; }, 60 * 20);
    EXPECT_EQ(doll()->state, DOLL_SIMULATE_STATE::GROUND_DEFEND);
    EXPECT_FLOAT_EQ(doll()->getPart("RightLeg")->partHingeJoint->spring().targetPosition, 120);
    EXPECT_FLOAT_EQ(doll()->getPart("RightKnee")->partHingeJoint->spring().targetPosition, -90);
}

TEST_F(DollTest, ARunEndsAfterNinetySecondsOfGameTime) {
    flying(0); // floating, never at rest
    // Upwards: drifting sideways it would leave the level long before, which ends a run at once.
    doll()->hip->rigidbody->setVelocity({0, 10, 0});
    // The two waits bracket the limit at 89.9 s and 90.1 s. Rising at 10 units per second for 90 s
    // covers 900 units.
    runFor(89.9);
    EXPECT_EQ(gc->State(), GAMESTATE::SIMULATING);
    runFor(0.2);
    EXPECT_EQ(gc->State(), GAMESTATE::POSTGAME);
    EXPECT_NEAR(doll()->TotalDistance, 10 * 90.0, 2.0);
    EXPECT_NEAR(doll()->maxVelocity, 10, 1e-3);
}

TEST_F(DollTest, EjectDropsTheGripsAndThrowsTheHipUp) {
    play("Flat Test");
    gc->startSimulate(0);
    Doll* d = doll();
    // The grip is a bare joint on the hip: holdVehicle() answers true for it without a vehicle in
    // the scene.
    auto* grip = d->hip->gameObject().addComponent<wd::FixedJoint>();
    d->holderJoints.emplace_back(grip);
    EXPECT_TRUE(d->holdVehicle());
    gc->Eject();
    driver.step(1);
    EXPECT_FALSE(d->holdVehicle());
    // An entry outlives its joint, so the size of the list does not tell whether the doll still
    // holds on. Ask holdVehicle() instead.
    EXPECT_EQ(d->holderJoints.size(), 1u) << "the list keeps its entries";
    EXPECT_GT(d->hip->rigidbody->velocity().y, 3.0f) << "450 up, shared by the whole doll";
}
