/*
 * Runs the whole physics demo for ten simulated seconds and checks where its objects end up. The
 * limits are loose, so they prove the course of events and not exact positions.
 */
#include "platform/physics/PhysicsFixture.h"

#include "platform/physics/HingeJoint.h"
#include "demos/PhysicsDemoObjects.h"

using namespace wd;
using namespace wd::test;

using DemoScene = PhysicsTest;

TEST_F(DemoScene, DollFallsDownTheStairsCartDrivesAndTheWeightTearsLoose) {
    buildPhysicsDemo();
    GameObject* hip = GameObject::find("Doll/Hip");
    GameObject* chassis = GameObject::find("Cart/Chassis");
    // Held as a Ref because the hinge is expected to be destroyed, after which a Ref reads false.
    Ref<HingeJoint> weightHinge(GameObject::find("Weight")->getComponent<HingeJoint>());
    ASSERT_TRUE(hip && chassis && weightHinge);
    float chassisStart = chassis->transform().position().x;
    steps(500); // 10 s
    EXPECT_LT(hip->transform().position().y, 5.0f) << "down the stairs";
    EXPECT_GT(hip->transform().position().x, 8.0f);
    EXPECT_GT(chassis->transform().position().x, chassisStart + 20.0f) << "the cart drove off";
    EXPECT_FALSE(weightHinge) << "the hit tore the weight loose";
    // An unstable simulation would show up as NaN or infinite positions.
    for (auto* rb : engine.scene().findObjectsOfType<Rigidbody>()) {
        Vec3 p = rb->position();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << rb->gameObject().name();
    }
}
