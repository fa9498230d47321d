/*
 * Checks the smoothing step in its float and vector forms: arrival without overshoot, the exact
 * result of one step, and the top speed limit. The caller owns the velocity, and each call reads
 * and updates it, so every moving value needs a velocity variable of its own.
 */
#include "platform/base/SmoothDamp.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace wd;

TEST(SmoothDamp, ReachesTargetWithoutOvershoot) {
    float x = 0, v = 0;
    for (int i = 0; i < 300; ++i) {
        x = smoothDamp(x, 10.0f, v, 0.3f, 0.02f);
        ASSERT_LE(x, 10.0f);
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
}

TEST(SmoothDamp, OneStepMatchesTheCriticallyDampedFormula) {
    float v = 0;
    const float smooth = 0.5f, dt = 0.1f;
    // With these inputs omega is 4 and x is 0.4, so e is about 0.6703. The change is -4 and t is
    // -1.6, which gives a velocity of about 4.29 and a position of about 0.246.
    float omega = 2.0f / smooth, x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = 0.0f - 4.0f;
    float t = (0 + omega * change) * dt;
    float expectedV = (0 - omega * t) * e;
    float expected = 4.0f + (change + t) * e;
    EXPECT_FLOAT_EQ(smoothDamp(0.0f, 4.0f, v, smooth, dt), expected);
    EXPECT_FLOAT_EQ(v, expectedV);
}

TEST(SmoothDamp, TopSpeedClampsTheChange) {
    float fast = 0, vf = 0, slow = 0, vs = 0;
    fast = smoothDamp(fast, 100.0f, vf, 1.0f, 0.1f);
    slow = smoothDamp(slow, 100.0f, vs, 1.0f, 0.1f, 5.0f);
    EXPECT_LT(slow, fast);
    // With the change clamped to 5 * 1, the step behaves as if the target were 5 away.
    float ref = 0, vr = 0;
    EXPECT_FLOAT_EQ(slow, smoothDamp(ref, 5.0f, vr, 1.0f, 0.1f));
}

TEST(SmoothDamp, VectorsClampByLengthAndStopAtTarget) {
    glm::vec2 p(0), v(0);
    // The target is 5 units away, but the change is limited to 10 * 0.2 = 2, so the first steps
    // run clamped.
    for (int i = 0; i < 500; ++i) p = smoothDamp(p, glm::vec2(3, 4), v, 0.2f, 0.02f, 10.0f);
    EXPECT_NEAR(p.x, 3.0f, 1e-3f);
    EXPECT_NEAR(p.y, 4.0f, 1e-3f);
    glm::vec3 q(1, 1, 1), w(0);
    // Without that minimum, 2 / smoothTime would divide by zero.
    glm::vec3 r = smoothDamp(q, q, w, 0.0f, 0.02f); // smoothTime is raised to its minimum
    EXPECT_EQ(r, q);
    EXPECT_EQ(w, glm::vec3(0));
}
