/*
 * Hands out table slots to trackable objects and takes them back for reuse, most recently freed
 * first.
 */
#include "engine/core/Handle.h"

namespace engine::tracking {

uint32_t Take() {
    if (!table) table = new Table();
    if (!table->free.empty()) {
        const uint32_t slot = table->free.back();
        table->free.pop_back();
        return slot;
    }
    table->generations.push_back(0);
    return uint32_t(table->generations.size() - 1);
}

void Release(uint32_t slot) {
    // Handles to the old object stop matching before the slot can be reused.
    ++table->generations[slot];
    table->free.push_back(slot);
}

}  // namespace engine::tracking
