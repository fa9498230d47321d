#pragma once
#include <cstdint>

namespace wd {

// A small PCG32 generator: the same seed gives the same numbers on every machine, which the
// standard distributions do not promise.
class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 0x853c49e6748fea9bULL) { reseed(seed); }
    void reseed(uint64_t seed);

    uint32_t nextU32();
    // A float in [0, 1], both ends included.
    float value();
    // A float in [min, max], both ends included.
    float range(float min, float max);
    // An int in [min, max): the upper bound is excluded; min when max <= min.
    int range(int min, int max);

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

// The one process-wide random source of the game. Seed it for repeatable runs.
class Random {
public:
    static void seed(uint64_t seed) { source().reseed(seed); }
    static float value() { return source().value(); }
    static float range(float min, float max) { return source().range(min, max); }
    static int range(int min, int max) { return source().range(min, max); }
    static RandomSource& source();
};

} // namespace wd
