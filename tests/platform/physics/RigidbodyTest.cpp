/*
 * Runs Rigidbody components through a Box2D world and checks both sides: the velocities and poses
 * the component reports, and the transforms the steps write back. A test builds bodies, applies
 * forces or moves objects, then calls steps() so the world can act before it compares. A step
 * lasts 0.02 s, which the expected distances and speeds rely on. Box2D positions are half of world
 * positions, so checks that read box2dBody() multiply by 2.
 */
#include "PhysicsFixture.h"

#include "platform/base/Log.h"

#include <box2d/b2_body.h>

#include <cmath>
#include <string>
#include <vector>

using namespace wd;
using namespace wd::test;

using Rigidbodies = PhysicsTest;

// Ten steps are 0.2 s, so passing -1 needs a mean acceleration above 5 units/s². The crate ends at
// y = 0.5 because its centre rests half its height above a surface at y = 0.
TEST_F(Rigidbodies, FallsUnderGravityAndRestsOnGround) {
    ground();
    GameObject* b = box("Crate", Vec3(0, 5, 0));
    steps(10);
    EXPECT_LT(b->transform().position().y, 5.0f);
    EXPECT_LT(b->getComponent<Rigidbody>()->velocity().y, -1.0f);
    steps(200);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(b->getComponent<Rigidbody>()->velocity().y, 0.0f, 0.05f);
}

TEST_F(Rigidbodies, ForceModesScaleAsTheyShould) {
    struct Case {
        ForceMode mode;
        float expectedVx; // after one 0.02 s step of (10, 0, 0) on a 2-mass body
    };
    // Force and Impulse divide by the mass, Acceleration and VelocityChange ignore it; Force and
    // Acceleration also scale by the step. With 10 on mass 2 that gives 0.1, 0.2, 5 and 10.
    for (Case c : {Case{ForceMode::Force, 10 / 2.0f * 0.02f}, Case{ForceMode::Acceleration, 10 * 0.02f},
                   Case{ForceMode::Impulse, 10 / 2.0f}, Case{ForceMode::VelocityChange, 10}}) {
        GameObject* b = box("Body", Vec3(0), Vec3(1), 2);
        auto* rb = b->getComponent<Rigidbody>();
        rb->setUseGravity(false);
        rb->addForce(Vec3(10, 0, 0), c.mode);
        steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedVx, 1e-4f) << int(c.mode);
        EXPECT_EQ(rb->velocity().z, 0.0f);
        // The next body is created at the same spot, so this one goes first and a step runs; an
        // overlap could disturb the next velocity.
        b->destroy();
        steps(1);
    }
}

TEST_F(Rigidbodies, TorquesAndForcesOffCentreTurnTheBody) {
    GameObject* b = box("Spinner", Vec3(0), Vec3(1), 1);
    auto* rb = b->getComponent<Rigidbody>();
    rb->setUseGravity(false);
    // Drag would pull the spin below 1 during the step, outside the 1e-4 tolerance.
    rb->setAngularDrag(0);
    rb->addTorque(Vec3(0, 0, 1), ForceMode::VelocityChange);
    steps(1);
    EXPECT_NEAR(rb->angularVelocity().z, 1.0f, 1e-4f);
    // The lever arm of 0.5 times an impulse of 1 gives 0.5 of angular impulse. A solid unit square
    // of mass 1 has inertia 1/6, so that would add about 3 to the spin of 1, well past 1.5.
    rb->addForceAtPosition(Vec3(0, 1, 0), Vec3(0.5f, 0, 0), ForceMode::Impulse); // counter-clockwise kick
    steps(1);
    EXPECT_GT(rb->angularVelocity().z, 1.5f);
    rb->setMaxAngularVelocity(2);
    rb->addTorque(Vec3(0, 0, 100), ForceMode::Impulse);
    steps(1);
    EXPECT_NEAR(rb->angularVelocity().z, 2.0f, 1e-4f) << "capped";
    rb->setFreezeRotation(true);
    float angle = b->transform().angleZ();
    rb->addTorque(Vec3(0, 0, 100), ForceMode::Impulse);
    steps(5);
    EXPECT_NEAR(b->transform().angleZ(), angle, 1e-3f);
    rb->setFreezeRotation(false); // unfrozen, it turns again
    // Half a radian per second over five steps is 0.05 rad, about 2.9 degrees, so a difference
    // above 1 degree shows real turning.
    rb->addTorque(Vec3(0, 0, 0.5f), ForceMode::VelocityChange);
    steps(5);
    EXPECT_GT(std::fabs(b->transform().angleZ() - angle), 1.0f);
}

TEST_F(Rigidbodies, ExplosionForceFallsOffWithDistance) {
    // Circles whose near edges lie 1, 2, 3 and 5 units from the blast, radius 4 (one row each,
    // so they do not touch).
    std::vector<Rigidbody*> bodies;
    float row = 0;
    for (float d : {1.0f, 2.0f, 3.0f, 5.0f}) {
        GameObject* b = ball("Ball" + std::to_string(int(d)), Vec3(d + 0.5f, row, 0), 0.5f, 1);
        b->getComponent<Rigidbody>()->setUseGravity(false);
        // The blast sits at the ball's own height, so with no upwards modifier the push is purely
        // along x.
        b->getComponent<Rigidbody>()->addExplosionForce(100, Vec3(0, row, 0), 4, 0, ForceMode::Impulse);
        bodies.push_back(b->getComponent<Rigidbody>());
        row += 10;
    }
    steps(1);
    // Distance counts to the near edge, not the centre: the first ball gets 100 × (1 - 1/4) = 75,
    // where its centre at 1.5 would give 62.5. Mass 1 makes impulse and velocity equal.
    EXPECT_NEAR(bodies[0]->velocity().x, 100 * (1 - 1 / 4.0f), 0.5f);
    EXPECT_NEAR(bodies[1]->velocity().x, 100 * (1 - 2 / 4.0f), 0.5f);
    EXPECT_NEAR(bodies[2]->velocity().x, 100 * (1 - 3 / 4.0f), 0.5f);
    EXPECT_EQ(bodies[3]->velocity().x, 0.0f) << "out of reach";
    EXPECT_NEAR(bodies[0]->velocity().y, 0.0f, 1e-3f);
    // The upwards modifier lifts what it pushes.
    bodies[3]->addExplosionForce(100, Vec3(5, 30, 0), 4, 1, ForceMode::Impulse);
    // This ball still stands at (5.5, 30), so the blast on its rim is level with its centre. Only
    // the modifier of 1 can give it upward speed.
    steps(1);
    EXPECT_GT(bodies[3]->velocity().y, 10.0f);
}

TEST_F(Rigidbodies, KinematicToggledMidRun) {
    ground(0);
    GameObject* b = box("Crate", Vec3(0, 20, 0));
    auto* rb = b->getComponent<Rigidbody>();
    steps(50);
    float y = b->transform().position().y;
    ASSERT_LT(y, 18.0f);
    rb->setKinematic(true);
    // Read before any step: becoming kinematic must clear the falling speed at once.
    EXPECT_EQ(rb->velocity(), Vec3(0));
    steps(25);
    // Compared exactly, so the steps may not even round the height by passing it through the
    // half-scale body position.
    EXPECT_EQ(b->transform().position().y, y) << "a kinematic body stays put";
    b->transform().setPosition(Vec3(3, 10, 0)); // and goes where it is put
    steps(1);
    EXPECT_EQ(rb->position(), Vec3(3, 10, 0));
    rb->setKinematic(false);
    // Three seconds leave ample time to fall from y = 10. The unchanged x shows that the body
    // resumed from where the transform was put, not from where it turned kinematic.
    steps(150);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(b->transform().position().x, 3.0f, 0.05f);
}

TEST_F(Rigidbodies, KinematicBodiesFollowTheirParentsAndPushDynamicOnes) {
    GameObject* rig = GameObject::create("Rig");
    GameObject* hand = GameObject::create("Hand", &rig->transform());
    hand->transform().setLocalPosition(Vec3(2, 0, 0));
    hand->addComponent<BoxCollider>(Vec3(0.5f));
    auto* rb = hand->addComponent<Rigidbody>();
    rb->setKinematic(true);
    steps(1);
    rig->transform().setPosition(Vec3(0, 5, 0));
    rig->transform().setAngleZ(90);
    steps(1);
    // The local offset (2, 0) turned by 90 degrees becomes (0, 2), and the rig's height of 5 makes
    // it (0, 7). The body itself holds (0, 3.5). Only the parent moved, so the step must pick up
    // the new world pose.
    EXPECT_NEAR(rb->box2dBody()->GetPosition().x * 2, 0.0f, 1e-4f);
    EXPECT_NEAR(rb->box2dBody()->GetPosition().y * 2, 7.0f, 1e-4f);
    // movePosition sweeps the way and pushes what is there.
    GameObject* crate = box("Crate", Vec3(1, 7, 0), Vec3(0.5f));
    crate->getComponent<Rigidbody>()->setUseGravity(false);
    steps(1);
    // The hand's right edge is at 0.25 and the crate's left edge at 0.75. Covering 1.5 units in
    // one step means about 75 units/s, and the crate gets its speed from being struck on the way.
    rb->movePosition(Vec3(1.5f, 7, 0));
    steps(1);
    EXPECT_NEAR(hand->transform().position().x, 1.5f, 1e-4f);
    EXPECT_GT(crate->getComponent<Rigidbody>()->velocity().x, 1.0f);
}

TEST_F(Rigidbodies, ReparentingKeepsWorldPoses) {
    GameObject* holder = GameObject::create("Holder");
    holder->transform().setPosition(Vec3(10, 10, 0));
    holder->transform().setAngleZ(30);
    GameObject* part = box("Part", Vec3(11, 12, 0));
    part->transform().setAngleZ(45);
    part->getComponent<Rigidbody>()->setUseGravity(false);
    steps(1);
    part->transform().setParent(&holder->transform());
    // Steps run after the change of parent so that a stale local pose would show. The world angle
    // stays 45 while the local one becomes 45 - 30 = 15.
    steps(3);
    EXPECT_NEAR(part->transform().position().x, 11.0f, 1e-4f);
    EXPECT_NEAR(part->transform().position().y, 12.0f, 1e-4f);
    EXPECT_NEAR(part->transform().angleZ(), 45.0f, 1e-3f);
    EXPECT_NEAR(part->transform().localAngleZ(), 15.0f, 1e-3f);
    // A dynamic child writes its world pose back through its parent.
    part->getComponent<Rigidbody>()->setVelocity(Vec3(1, 0, 0));
    // Fifty steps are one second, so a speed of 1 moves the part from 11 to 12 in world x, despite
    // the turned parent.
    steps(50);
    EXPECT_NEAR(part->transform().position().x, 12.0f, 1e-3f);
    EXPECT_NEAR(part->transform().position().y, 12.0f, 1e-3f);
    part->transform().setParent(nullptr);
    steps(1);
    // One more step adds 0.02, which shows that the velocity survives losing the parent.
    EXPECT_NEAR(part->transform().position().x, 12.02f, 1e-3f);
}

TEST_F(Rigidbodies, RefusesNonFiniteInput) {
    LogCapture log;
    GameObject* b = box("Crate", Vec3(0, 5, 0));
    auto* rb = b->getComponent<Rigidbody>();
    const float nan = std::nanf(""), inf = kInfinity;
    rb->addForce(Vec3(nan, 0, 0));
    rb->addForce(Vec3(0, inf, 0), ForceMode::Impulse);
    rb->addTorque(Vec3(0, 0, nan));
    rb->addForceAtPosition(Vec3(1, 0, 0), Vec3(inf, 0, 0));
    rb->addExplosionForce(nan, Vec3(0), 5);
    rb->setVelocity(Vec3(nan, 0, 0));
    rb->setPosition(Vec3(inf, 0, 0));
    rb->movePosition(Vec3(nan, 0, 0));
    rb->setMass(nan);
    rb->setMass(-1);
    b->getComponent<BoxCollider>()->setSize(Vec3(nan, 1, 1));
    physics.setGravity(Vec3(0, nan, 0));
    EXPECT_FALSE(physics.raycast(Vec3(nan, 0, 0), Vec3(1, 0, 0)));
    EXPECT_TRUE(physics.overlapCircle(Vec3(0), inf).empty());
    // Fourteen calls above carry bad values, and each should leave a line. A lower bound lets
    // extra messages through.
    EXPECT_GE(log.lines().size(), 14u);
    EXPECT_TRUE(log.containsError("non-finite force"));
    // A NaN that had slipped into the body would spread to its position during these steps. The x
    // check also covers the finite force given at an infinite point, which must be dropped whole.
    steps(10);
    Vec3 p = b->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_LT(p.y, 5.0f) << "still falls normally";
    EXPECT_EQ(rb->mass(), 1.0f);
}

TEST_F(Rigidbodies, SleepAndWake) {
    ground(0);
    // Placed already resting on the ground, so it can settle and sleep within the two seconds that
    // follow.
    GameObject* b = box("Crate", Vec3(0, 0.5f, 0));
    auto* rb = b->getComponent<Rigidbody>();
    steps(100);
    EXPECT_TRUE(rb->isSleeping());
    rb->wakeUp();
    EXPECT_FALSE(rb->isSleeping());
    rb->addForce(Vec3(0, 500, 0), ForceMode::Impulse); // a push wakes it as well
    // Puts the body down again so that the next impulse meets a sleeping one. At mass 1 an impulse
    // of 5 lifts it by about 0.1 in a single step.
    rb->sleep();
    rb->addForce(Vec3(0, 5, 0), ForceMode::Impulse);
    steps(1);
    EXPECT_FALSE(rb->isSleeping());
    EXPECT_GT(b->transform().position().y, 0.5f);
}

TEST_F(Rigidbodies, WhatWakesAPileMovesItsTransforms) {
    // Steps look only at awake bodies; a body Box2D wakes through its neighbours (a row of
    // crates touching, a stack, a joint) must still write its pose back.
    ground(0);
    std::vector<Rigidbody*> row, stack;
    for (int i = 0; i < 5; ++i)
        row.push_back(box("Row" + std::to_string(i), Vec3(float(i) * 1.0f, 0.5f, 0))->getComponent<Rigidbody>());
    for (int i = 0; i < 4; ++i)
        stack.push_back(box("Stack" + std::to_string(i), Vec3(20, 0.5f + float(i), 0))->getComponent<Rigidbody>());
    steps(150);
    // The rest of the test proves nothing unless both groups are asleep here.
    for (Rigidbody* rb : row) ASSERT_TRUE(rb->isSleeping()) << rb->gameObject().name();
    for (Rigidbody* rb : stack) ASSERT_TRUE(rb->isSleeping()) << rb->gameObject().name();
    auto inStep = [](Rigidbody* rb) {
        b2Vec2 p = rb->box2dBody()->GetPosition();
        Vec3 t = rb->transform().position();
        // A body writes its pose back while awake (the step it falls asleep in moves it by less).
        return std::fabs(t.x - 2 * p.x) < 0.01f && std::fabs(t.y - 2 * p.y) < 0.01f;
    };

    // A push on the first crate of the row shoves them all.
    std::vector<float> before;
    for (Rigidbody* rb : row) before.push_back(rb->transform().position().x);
    // Moving left at 30 for one step opens a gap of about 0.6 before the crate is sent back, so it
    // strikes its neighbours at speed.
    row.front()->addForce(Vec3(-30, 0, 0), ForceMode::VelocityChange);
    row.back()->transform().position(); // untouched
    steps(1);
    row.front()->setVelocity(Vec3(0));
    row.front()->addForce(Vec3(30, 0, 0), ForceMode::VelocityChange);
    steps(6);
    for (size_t i = 0; i < row.size(); ++i) {
        EXPECT_TRUE(inStep(row[i])) << row[i]->gameObject().name();
        if (i > 0) EXPECT_GT(row[i]->transform().position().x, before[i] + 0.05f) << row[i]->gameObject().name();
    }

    // A ball dropped on the sleeping stack wakes the top crate through a new contact; the rest
    // of the stack wakes with it.
    ball("Ball", Vec3(20.3f, 6, 0), 0.3f, 20);
    // The ball's underside starts at 5.7 and the stack's top is at 4. Falling 1.7 units at 9.81
    // takes about 0.59 s, so contact comes near the end of these 0.6 s; a shorter loop could miss
    // it.
    for (int i = 0; i < 30; ++i) {
        steps(1);
        for (Rigidbody* rb : stack) ASSERT_TRUE(inStep(rb)) << rb->gameObject().name() << " after " << i;
    }
    // The front entry is the bottom crate, farthest from the ball, so the waking must have passed
    // down the whole stack.
    EXPECT_FALSE(stack.front()->isSleeping());

    // A sleeping body's parent moved from outside carries it along.
    GameObject* holder = GameObject::create("Holder");
    GameObject* held = box("Held", Vec3(40, 0.5f, 0));
    held->transform().setParent(&holder->transform());
    steps(150);
    ASSERT_TRUE(held->getComponent<Rigidbody>()->isSleeping());
    holder->transform().setPosition(Vec3(5, 3, 0));
    steps(1);
    // The holder stood at the origin, so moving it by 5 takes the held crate from x = 40 to 45.
    EXPECT_NEAR(held->getComponent<Rigidbody>()->box2dBody()->GetPosition().x * 2, 45.0f, 0.05f);
}
