/*
 * Steps a 64-bit linear congruential state and scrambles the previous state into 32 output bits,
 * from which the floats and ranged ints are built.
 */
#include "platform/base/Random.h"

namespace wd {

void RandomSource::reseed(uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the generator to reach its full period.
    inc_ = (seed << 1u) | 1u;
    nextU32();
    state_ += seed;
    nextU32();
}

uint32_t RandomSource::nextU32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = uint32_t(old >> 59u);
    // The mask turns a left shift of 32, undefined for this type, into 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float RandomSource::value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return float(nextU32() >> 8) / float((1u << 24) - 1u);
}

float RandomSource::range(float min, float max) { return min + (max - min) * value(); }

int RandomSource::range(int min, int max) {
    // Also keeps the modulo below from dividing by zero; no number is drawn in this case.
    if (max <= min) return min;
    // Widened first, because max - min can exceed the range of int.
    uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    return int(int64_t(min) + int64_t(nextU32() % span));
}

RandomSource& Random::source() {
    static RandomSource s;
    return s;
}

} // namespace wd
