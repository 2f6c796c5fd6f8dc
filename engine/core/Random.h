#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one seeded random generator of the process. The mapping from raw numbers to ranges is
// our own, so a seed gives the same sequence with every standard library.
class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t CurrentSeed();
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    static float Value();
    static uint64_t Next();
};

}  // namespace engine
