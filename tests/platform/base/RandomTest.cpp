/*
 * Checks the seeded generator and the global one for repeatable sequences and for the bounds of
 * their ranges: the integer range leaves out its upper bound, the float range may reach both.
 */
#include "platform/base/Random.h"

#include <gtest/gtest.h>

#include <set>

using namespace wd;

TEST(Random, SameSeedSameNumbers) {
    RandomSource a(1234), b(1234), c(99);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        uint32_t x = a.nextU32();
        EXPECT_EQ(x, b.nextU32());
        // The |= operator does not short-circuit, so c draws in each round and stays in step with
        // a and b.
        differs |= x != c.nextU32();
    }
    EXPECT_TRUE(differs);
}

TEST(Random, IntRangeExcludesUpperBoundAndReachesEveryValue) {
    RandomSource r(7);
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        int v = r.range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    // From -3 up to but not including 4 there are seven values. An empty or reversed range gives
    // back its first argument.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        // The width of this range does not fit in a signed 32-bit integer.
        int v = r.range(INT32_MIN, INT32_MAX);
        EXPECT_LT(v, INT32_MAX);
    }
}

TEST(Random, FloatRangeIncludesBothBounds) {
    RandomSource r(11);
    float lo = 2, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        float v = r.range(0.9f, 1.1f);
        ASSERT_GE(v, 0.9f);
        ASSERT_LE(v, 1.1f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // An even spread puts about 100 of the 200000 draws within 0.0001 of each end.
    EXPECT_LT(lo, 0.9001f);
    EXPECT_GT(hi, 1.0999f);
    EXPECT_EQ(r.range(2.0f, 2.0f), 2.0f);
}

TEST(Random, GlobalSourceRepeatsAfterReseed) {
    Random::seed(42);
    float a = Random::range(0.0f, 10.0f);
    int b = Random::range(0, 100);
    Random::seed(42);
    EXPECT_EQ(a, Random::range(0.0f, 10.0f));
    EXPECT_EQ(b, Random::range(0, 100));
}
