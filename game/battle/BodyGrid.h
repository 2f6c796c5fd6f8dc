#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace game {

class Unit;

// Where one side's units' bodies are, for the look-ahead's short rays: thin rows across the
// field, each row's entries in order along it. Moves only note the new place; the first query
// after them puts the entries back in order (once a frame in a battle, as every body moves in a
// step), starting from the last order, which the small moves of a frame barely change. A query
// reads, in each row its box meets, the one run of entries within the box's width: a crowd at
// the front and a column of walkers far behind cost no more than the crowd.
class BodyGrid {
public:
    explicit BodyGrid(float rowHeight) : rowHeight_(rowHeight) {}

    void Insert(Unit* unit, engine::Vec2 position);
    void Remove(Unit* unit);
    void Move(Unit* unit, engine::Vec2 position);
    void Clear();
    bool Holds(const Unit& unit) const;
    size_t Size() const { return entries_.size(); }
    // Rows the last ordering laid out (its memory follows this and the entries).
    size_t Rows() const { return rowStarts_.empty() ? 0 : rowStarts_.size() - 1; }

    struct Entry {
        Unit* unit;
        engine::Vec2 position;
    };
    // Calls visit(entry) for every entry inside the box, and maybe a few just outside it in
    // height: the caller tests the entries themselves.
    template <typename Visit>
    void ForEachAround(engine::Vec2 low, engine::Vec2 high, Visit&& visit) const {
        if (entries_.empty()) return;
        if (dirty_) Order();
        const int32_t y0 = std::max(RowOf(low.y), 0);
        const int32_t y1 = std::min(RowOf(high.y), int32_t(Rows()) - 1);
        for (int32_t y = y0; y <= y1; ++y) {
            const Placed* begin = placed_.data() + rowStarts_[size_t(y)];
            const Placed* end = placed_.data() + rowStarts_[size_t(y) + 1];
            const Placed* p = std::lower_bound(
                begin, end, low.x, [](const Placed& e, float x) { return e.entry.position.x < x; });
            for (; p != end && p->entry.position.x <= high.x; ++p) visit(p->entry);
        }
    }

private:
    // An entry in its row's order, with its place in entries_.
    struct Placed {
        Entry entry;
        uint32_t index;
    };
    int32_t RowOf(float y) const { return int32_t(std::floor((y - originY_) * perRow_)); }
    void Order() const;

    float rowHeight_;
    std::vector<Entry> entries_;  // in no order; each unit knows its place here
    // The entries row by row, each row along x, as the last ordering left them, and where each
    // row starts; new entries wait at the end until the next ordering.
    mutable std::vector<Placed> placed_;
    mutable std::vector<Placed> spare_;
    mutable std::vector<uint32_t> rowStarts_;
    mutable float originY_ = 0, perRow_ = 1;
    mutable bool dirty_ = false;
};

}  // namespace game
