/*
 * Steps a seeded random scene of crates for 300 frames and flattens the final poses into a list of
 * floats, so that whole runs can be compared. A run builds its own engine, driver and random
 * source, and both the layout and the later pushes draw from that one source. The test expects
 * equal lists for a repeated seed and a different list for another seed.
 */
#include "PhysicsFixture.h"

#include "platform/base/Random.h"
#include "platform/physics/HingeJoint.h"

#include <vector>

using namespace wd;

namespace {

// A pile of crates and a sprung chain tumbling down steps, with random pushes from a seed.
std::vector<float> runPile(uint64_t seed) {
    Engine engine;
    engine.emplaceSystem<PhysicsWorld>();
    Time::setFixedDeltaTime(0.02f);
    HeadlessDriver driver(engine, 0.02);
    GameObject* steps = GameObject::create("Steps");
    std::vector<Vec2> line;
    // Eight treads, each 2 wide and 1 lower than the one before: i = 1 adds (2, -1) and (4, -1),
    // and the line from (2, 0) down to (2, -1) forms the riser.
    for (int i = 0; i < 8; ++i) {
        line.push_back({float(i) * 2, -float(i)});
        line.push_back({float(i) * 2 + 2, -float(i)});
    }
    steps->addComponent<EdgeCollider>(line);
    RandomSource random(seed);
    std::vector<Rigidbody*> bodies;
    Rigidbody* previous = nullptr;
    for (int i = 0; i < 12; ++i) {
        GameObject* g = GameObject::create("Crate");
        g->transform().setPosition(Vec3(random.range(0.0f, 3.0f), 2.0f + float(i) * 0.8f, 0));
        g->addComponent<BoxCollider>(Vec3(0.6f, 0.4f, 1));
        auto* rb = g->addComponent<Rigidbody>();
        rb->setMass(random.range(0.5f, 2.0f));
        // Crates 0, 3, 6 and 9 get no hinge, so the twelve crates form four chains of three.
        if (previous && i % 3) {
            auto* hinge = g->addComponent<HingeJoint>();
            hinge->setConnectedBody(previous);
            hinge->setAnchor(Vec3(0, -0.2f, 0));
            hinge->setSpring(JointSpring{50, 0, 20});
            hinge->setUseSpring(true);
        }
        bodies.push_back(rb);
        previous = rb;
    }
    for (int frame = 0; frame < 300; ++frame) {
        if (frame % 50 == 0)
            bodies[size_t(random.range(0, 12))]->addForce(Vec3(random.range(-5.0f, 5.0f), random.range(0.0f, 8.0f), 0),
                                                          ForceMode::Impulse);
        driver.step();
    }
    std::vector<float> poses;
    for (Rigidbody* rb : bodies) {
        poses.push_back(rb->position().x);
        poses.push_back(rb->position().y);
        poses.push_back(rb->transform().angleZ());
    }
    return poses;
}

} // namespace

TEST(PhysicsDeterminism, IdenticalRunsGiveIdenticalPoses) {
    std::vector<float> a = runPile(42);
    std::vector<float> b = runPile(42);
    ASSERT_EQ(a.size(), b.size());
    // EXPECT_EQ compares floats exactly, so even a last-digit drift fails; a tolerance would hide
    // it.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "value " << i;
    EXPECT_NE(runPile(43), a) << "another seed, another run";
}
