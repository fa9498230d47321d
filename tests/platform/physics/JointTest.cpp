/*
 * Drives hinge and fixed joints through the physics world and checks the angles, speeds and break
 * reports that come out. Several tests share one arm on a kinematic base, whose angle counts from
 * the pose it is built in; they set a spring or limits, step the world and read the hinge. A step
 * lasts 0.02 s, so 100 steps are two seconds. Tests that build one scene after another destroy the
 * old one and step once before the next.
 */
#include "PhysicsFixture.h"

#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "demos/PhysicsDemoObjects.h"

#include <cmath>
#include <vector>

using namespace wd;
using namespace wd::test;

namespace {

// Keeps the value passed with each break, so a test can check both how often a joint broke and
// what load it reported.
class BreakListener : public Component {
public:
    void onJointBreak(float force) override { forces.push_back(force); }
    std::vector<float> forces;
};

class Joints : public PhysicsTest {
protected:
    // A fixed anchor block and a 1 x 0.25 arm hanging off its right side on a hinge.
    HingeJoint* arm(float armMass = 1) {
        GameObject* base = GameObject::create("Base");
        base->transform().setPosition(Vec3(0, 10, 0));
        base->addComponent<BoxCollider>(Vec3(0.5f));
        base->addComponent<Rigidbody>()->setKinematic(true);
        // The base spans x = -0.25 to 0.25 and the arm 0.25 to 1.25. The anchor at the arm's local
        // -0.5 therefore puts the pivot at (0.25, 10), where the two meet.
        GameObject* a = box("Arm", Vec3(0.75f, 10, 0), Vec3(1, 0.25f, 1), armMass);
        auto* hinge = a->addComponent<HingeJoint>();
        hinge->setAnchor(Vec3(-0.5f, 0, 0));
        hinge->setConnectedBody(base->getComponent<Rigidbody>());
        return hinge;
    }
};

} // namespace

TEST_F(Joints, SpringsReachTheirTargetsAgainstGravity) {
    for (float target : {45.0f, -60.0f, 90.0f, 0.0f, 150.0f}) {
        HingeJoint* hinge = arm();
        hinge->setSpring(JointSpring{200, 0, target});
        hinge->setUseSpring(true);
        steps(100);
        EXPECT_NEAR(hinge->angle(), target, 1.0f) << "target " << target;
        // Held there, not just passing through.
        EXPECT_NEAR(hinge->velocity(), 0.0f, 5.0f) << "target " << target;
        // The next arm reuses the same place and the name "Base", so both objects must go first;
        // otherwise find("Base") would have two blocks to choose from.
        hinge->gameObject().destroy();
        GameObject::find("Base")->destroy();
        steps(1);
    }
}

TEST_F(Joints, StrongSpringOnALightPartStaysStable) {
    HingeJoint* hinge = arm(0.05f);
    // A huge spring on a part of mass 0.05 is the hard case for the solver: a spring force applied
    // explicitly at this step length would throw the arm far past its target.
    hinge->setSpring(JointSpring{1.0e6f, 0, 80});
    hinge->setUseSpring(true);
    float worst = 0;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        // Sampled after each step, because a brief overshoot would be gone by the final check. The
        // bound of 85 leaves 5 degrees above the target.
        worst = std::max(worst, std::fabs(hinge->angle()));
        ASSERT_TRUE(std::isfinite(hinge->angle()));
    }
    EXPECT_NEAR(hinge->angle(), 80.0f, 1.0f);
    EXPECT_LT(worst, 85.0f) << "no overshoot";
}

TEST_F(Joints, SpringPressingAPartAgainstAStopLetsItSleepAndDrivesOnWhenFreed) {
    HingeJoint* hinge = arm();
    // A fixed stop just above the arm's free end: the spring lifts the arm into it and keeps pushing.
    GameObject* stop = GameObject::create("Stop");
    // The stop's underside is at 10.5 - 0.25 = 10.25 and the arm's top at 10.125, so the arm
    // starts clear of it by 0.125. It spans x = 0.8 to 1.2, just inside the arm's free end at
    // 1.25.
    stop->transform().setPosition(Vec3(1.0f, 10.5f, 0));
    stop->addComponent<BoxCollider>(Vec3(0.4f, 0.5f, 1));
    hinge->setSpring(JointSpring{200, 0, 90});
    hinge->setUseSpring(true);
    steps(100);
    Rigidbody* part = hinge->getComponent<Rigidbody>();
    EXPECT_LT(hinge->angle(), 30.0f) << "held by the stop";
    // The spring is still far from its 90 degrees here, so sleep must depend on the arm being at
    // rest and not on the target being reached.
    EXPECT_TRUE(part->isSleeping()) << "a part held off its target at rest may sleep";
    stop->destroy();
    steps(1);
    EXPECT_FALSE(part->isSleeping()) << "losing what it leant on wakes it";
    steps(100);
    EXPECT_NEAR(hinge->angle(), 90.0f, 1.0f) << "freed, it swings on to the target";
}

TEST_F(Joints, SprungDollLyingOnTheGroundFallsAsleep) {
    ground(0);
    DemoRagdoll doll = buildDemoRagdoll(Vec3(0, 2.0f, 0), 40);
    // VelocityChange ignores mass: the first part gains 2 units a second sideways, and the joints
    // drag the others along.
    doll.parts.front()->addForce(Vec3(2, 0, 0), ForceMode::VelocityChange);
    steps(500);
    for (Rigidbody* part : doll.parts) EXPECT_TRUE(part->isSleeping()) << part->gameObject().name();
    // A kick wakes it and the springs work again.
    doll.parts.front()->addForce(Vec3(0, 8, 0), ForceMode::VelocityChange);
    steps(1);
    // One part was kicked, yet the whole doll must be awake a step later, since waking spreads
    // through the joints.
    for (Rigidbody* part : doll.parts) EXPECT_FALSE(part->isSleeping()) << part->gameObject().name();
}

TEST_F(Joints, DamperSlowsTheApproach) {
    HingeJoint* stiff = arm();
    stiff->setSpring(JointSpring{200, 0, 60});
    stiff->setUseSpring(true);
    steps(10);
    // Kept as a plain number, because this hinge is destroyed before the comparison.
    float fast = stiff->angle();
    stiff->gameObject().destroy();
    GameObject::find("Base")->destroy();
    steps(1);
    HingeJoint* damped = arm();
    damped->setSpring(JointSpring{200, 100, 60}); // half a second time constant
    damped->setUseSpring(true);
    // After 0.2 s an approach with a time constant of 0.5 s has covered 1 - e^-0.4, about a third
    // of the way. That is some 20 of the 60 degrees, leaving gravity aside.
    steps(10);
    EXPECT_LT(damped->angle(), fast - 10.0f);
    steps(200);
    EXPECT_NEAR(damped->angle(), 60.0f, 1.0f);
}

TEST_F(Joints, MotorHoldsItsSpeedUnderLoad) {
    ground(0);
    GameObject* body = box("Cart", Vec3(0, 1.5f, 0), Vec3(3, 0.5f, 1), 5);
    // With its rotation frozen the cart cannot be tipped by the motors' reaction, and a wheel's
    // speed relative to the cart equals its own spin.
    body->getComponent<Rigidbody>()->setFreezeRotation(true);
    std::vector<HingeJoint*> wheels;
    for (float x : {-1.0f, 1.0f}) {
        GameObject* w = ball("Wheel", Vec3(x, 0.5f, 0), 0.5f, 1);
        // The motor's 360 degrees a second are about 6.28 radians a second, so this cap of 20
        // stays out of its way.
        w->getComponent<Rigidbody>()->setMaxAngularVelocity(20);
        auto* hinge = w->addComponent<HingeJoint>();
        hinge->setConnectedBody(body->getComponent<Rigidbody>());
        hinge->setMotor(JointMotor{-360, 100, false}); // clockwise: rolls right
        hinge->setUseMotor(true);
        wheels.push_back(hinge);
    }
    steps(100);
    for (HingeJoint* h : wheels) EXPECT_NEAR(h->velocity(), -360.0f, 10.0f);
    // Rolling without slipping: pi units per turn at one turn a second.
    EXPECT_NEAR(body->getComponent<Rigidbody>()->velocity().x, kPi, 0.3f);
}

TEST_F(Joints, FreeSpinningMotorNeverBrakes) {
    GameObject* base = GameObject::create("Axle");
    base->addComponent<Rigidbody>()->setKinematic(true);
    GameObject* fan = ball("Fan", Vec3(0), 1.0f, 1);
    fan->getComponent<Rigidbody>()->setUseGravity(false);
    // With neither drag nor gravity, the motor is what remains to slow the fan, so a loss of speed
    // would point to it.
    fan->getComponent<Rigidbody>()->setAngularDrag(0);
    auto* hinge = fan->addComponent<HingeJoint>();
    hinge->setConnectedBody(base->getComponent<Rigidbody>());
    // The last field lets the fan run faster than the motor's 90 degrees a second. Once it is
    // false, the same motor brakes the fan down to 90.
    hinge->setMotor(JointMotor{90, 1000, true});
    hinge->setUseMotor(true);
    steps(1);
    fan->getComponent<Rigidbody>()->setAngularVelocity(Vec3(0, 0, 6)); // about 344 degrees / s
    steps(20);
    EXPECT_GT(hinge->velocity(), 300.0f);
    hinge->setMotor(JointMotor{90, 1000, false});
    steps(20);
    EXPECT_NEAR(hinge->velocity(), 90.0f, 2.0f);
}

TEST_F(Joints, LimitsHoldTheAngle) {
    HingeJoint* hinge = arm();
    hinge->setLimits(JointLimits{-30, 20});
    hinge->setUseLimits(true);
    steps(100); // gravity swings the arm down, against the lower limit
    EXPECT_NEAR(hinge->angle(), -30.0f, 1.5f);
}

TEST_F(Joints, BreakAtTheirThresholdsAndNotBelow) {
    // A 2-mass block hangs from the world: the joint carries its weight, 2 * 9.81.
    const float weight = 2 * 9.81f;
    struct Case {
        float breakForce;
        bool breaks;
    };
    // The weight is 19.62, so the first limit is about 20.6 and must hold, and the second about
    // 18.6 and must break. Both sit close to the load to pin down the size of the measured force.
    for (Case c : {Case{weight * 1.05f, false}, Case{weight * 0.95f, true}}) {
        GameObject* block = box("Block", Vec3(0, 5, 0), Vec3(1), 2);
        auto* listener = block->addComponent<BreakListener>();
        auto* joint = block->addComponent<FixedJoint>();
        joint->setBreakForce(c.breakForce);
        // Tells afterwards whether the component still exists; the raw pointer is read again only
        // in the branch where the joint has held.
        Ref<FixedJoint> ref(joint);
        steps(30);
        if (c.breaks) {
            ASSERT_EQ(listener->forces.size(), 1u);
            EXPECT_NEAR(listener->forces[0], weight, weight * 0.03f);
            EXPECT_FALSE(ref) << "the joint component goes";
            // In 0.6 s a free fall covers about 1.8 units, so a block let go early ends well below
            // 4.
            EXPECT_LT(block->transform().position().y, 4.0f) << "and the block falls";
        } else {
            EXPECT_TRUE(listener->forces.empty());
            EXPECT_TRUE(ref);
            EXPECT_NEAR(joint->currentForce().y, weight, weight * 0.03f);
            EXPECT_NEAR(block->transform().position().y, 5.0f, 0.01f);
        }
        block->destroy();
        steps(1);
    }
}

TEST_F(Joints, BreakTorqueCountsTheLever) {
    // Held 2 units off to the side: the fixed joint carries a torque of weight * 2.
    const float torque = 9.81f * 2;
    for (float limit : {torque * 1.05f, torque * 0.95f}) {
        GameObject* block = box("Lever", Vec3(2, 5, 0), Vec3(0.5f), 1);
        auto* listener = block->addComponent<BreakListener>();
        auto* joint = block->addComponent<FixedJoint>();
        // The block's centre is at x = 2, so an anchor at local -2 fixes it to the world at (0,
        // 5), two units from its weight.
        joint->setAnchor(Vec3(-2, 0, 0));
        joint->setBreakTorque(limit);
        steps(30);
        if (limit < torque) {
            ASSERT_EQ(listener->forces.size(), 1u);
            // A break by torque reports the torque through the same onJointBreak argument that
            // carries the force in the test above.
            EXPECT_NEAR(listener->forces[0], torque, torque * 0.03f);
        } else {
            EXPECT_TRUE(listener->forces.empty());
        }
        block->destroy();
        steps(1);
    }
}

TEST_F(Joints, SpringTorqueDoesNotBreakItsOwnJoint) {
    HingeJoint* hinge = arm();
    hinge->setBreakTorque(10);
    // At 90 degrees, or 1.57 radians, from its target this spring asks for far more than 10. The
    // joint survives only if that torque is left out of the break check; gravity on the arm adds
    // at most 9.81 * 0.5, about 4.9.
    hinge->setSpring(JointSpring{1000, 0, 90});
    hinge->setUseSpring(true);
    Ref<HingeJoint> ref(hinge);
    steps(50);
    EXPECT_TRUE(ref);
    EXPECT_NEAR(hinge->angle(), 90.0f, 1.0f);
}

TEST_F(Joints, JointWaitsForItsConnectedBody) {
    GameObject* a = box("A", Vec3(0, 5, 0));
    auto* hinge = a->addComponent<HingeJoint>();
    GameObject* b = GameObject::create("B");
    b->transform().setPosition(Vec3(0, 6, 0));
    // Made inactive before it gets its Rigidbody, so the hinge is connected to a body that is not
    // yet taking part.
    b->setActive(false);
    auto* rb = b->addComponent<Rigidbody>();
    rb->setKinematic(true);
    hinge->setConnectedBody(rb);
    steps(5);
    EXPECT_EQ(hinge->box2dJoint(), nullptr);
    b->setActive(true);
    steps(1);
    EXPECT_NE(hinge->box2dJoint(), nullptr);
    // Read after the joint has formed, because A has been falling freely until then and its
    // starting height of 5 no longer applies.
    float y = a->transform().position().y;
    steps(20);
    EXPECT_NEAR(a->transform().position().y, y, 0.2f) << "held below B";
}
