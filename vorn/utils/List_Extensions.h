#pragma once

#include <cstdint>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/Random.h"

namespace Vorn {

// Helpers for any list with size() and operator[] (std::vector, std::deque, std::array, ...),
// drawing from the engine's random generator so a seed replays them.
struct List_Extensions {
    // For every index i in order, swaps it with an index picked from the whole list.
    template <typename List>
    static void Shuffle(List& list) {
        const int32_t count = int32_t(list.size());
        for (int32_t i = 0; i < count; ++i) {
            const int32_t j = engine::Random::Range(0, count);
            using std::swap;
            swap(list[size_t(i)], list[size_t(j)]);
        }
    }

    // An element picked uniformly. Throws engine::IndexOutOfRangeError for an empty list.
    template <typename List>
    static decltype(auto) GetRandom(List& list) {
        if (list.size() == 0)
            throw engine::IndexOutOfRangeError("GetRandom needs a list with elements");
        return list[size_t(engine::Random::Range(0, int32_t(list.size())))];
    }
};

}  // namespace Vorn
