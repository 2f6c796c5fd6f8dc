/*
 * Holds one process-wide 64-bit Mersenne Twister, from which the integer and float draws all take
 * their numbers through Next. Each draw advances the shared sequence, so the order of calls
 * decides the results.
 */
#include "engine/core/Random.h"

#include "engine/record/StateHash.h"

namespace engine {
namespace {

struct State {
    uint64_t seed = 1;
    std::mt19937_64 gen{1};
};

State& S() {
    static State s;
    return s;
}

// The generator's next number tells where in its sequence it is.
const StatePart kRandom("random", [](StateHasher& h) {
    // Draws from a copy, so hashing the state does not advance the game's sequence.
    std::mt19937_64 copy = S().gen;
    h.Add(uint64_t(copy()));
});

}  // namespace

void Random::Seed(uint64_t seed) {
    S().seed = seed;
    S().gen.seed(seed);
}

uint64_t Random::CurrentSeed() {
    return S().seed;
}

uint64_t Random::Next() {
    return S().gen();
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    // Rejection sampling keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // limit is a multiple of span; for span 10 the top 6 raw values are redrawn, as they would
    // favour small remainders.
    uint64_t r;
    do r = Next();
    while (r >= limit);
    return int32_t(int64_t(minInclusive) + int64_t(r % span));
}

float Random::Value() {
    return float(double(Next() >> 11) / double((1ull << 53) - 1));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
