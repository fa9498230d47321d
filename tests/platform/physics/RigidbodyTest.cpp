#include "PhysicsFixture.h"

#include "platform/base/Log.h"

#include <cmath>

using namespace wd;
using namespace wd::test;

using Rigidbodies = PhysicsTest;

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
