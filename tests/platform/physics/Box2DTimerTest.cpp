#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <gtest/gtest.h>

// Box2D's per-step profiler reads the clock many times a step; the physics library replaces its
// timer with one that does nothing. A pile of bodies busy enough to take measurable time shows
// which timer the program is using.
TEST(Box2DTimer, StepsOfABusyWorldAreNotTimed) {
    b2World world(b2Vec2(0, -10));
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    b2CircleShape floor;
    floor.m_radius = 50;
    floor.m_p.Set(0, -50);
    ground->CreateFixture(&floor, 0);
    b2CircleShape ball;
    ball.m_radius = 0.5f;
    for (int i = 0; i < 300; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(float(i % 20) - 10, 1 + float(i / 20));
        world.CreateBody(&def)->CreateFixture(&ball, 1);
    }
    for (int i = 0; i < 30; ++i) world.Step(1 / 60.0f, 8, 3);
    EXPECT_EQ(world.GetProfile().step, 0.0f);
    EXPECT_EQ(world.GetProfile().solve, 0.0f);
}
