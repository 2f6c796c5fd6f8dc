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
// reads, in each row its box meets, the one run of entries within the box's width, found from
// the stretch of the field its left edge is in: a crowd at the front and a column of walkers
// far behind cost no more than the crowd.
class BodyGrid {
public:
    explicit BodyGrid(float rowHeight) : rowHeight_(rowHeight) {}

    void Insert(Unit* unit, engine::Vec2 position);
    void Remove(Unit* unit);
    void Move(Unit* unit, engine::Vec2 position);
    void Clear();
    bool Holds(const Unit& unit) const;
    // Where the grid has a unit it holds.
    engine::Vec2 PositionOf(const Unit& unit) const;
    size_t Size() const { return entries_.size(); }
    // Rows the last ordering laid out (its memory follows this and the entries).
    size_t Rows() const { return rowStarts_.empty() ? 0 : rowStarts_.size() - 1; }

    struct Entry {
        Unit* unit;
        engine::Vec2 position;
    };
    // Whether found(entry) holds for some entry inside the box, trying them in no particular
    // order and maybe a few just outside it in height (the caller tests the entries itself);
    // stops at the first.
    template <typename Found>
    bool AnyAround(engine::Vec2 low, engine::Vec2 high, Found&& found) const {
        if (entries_.empty()) return false;
        if (dirty_) Order();
        const int32_t y0 = std::max(RowOf(low.y), 0);
        const int32_t y1 = std::min(RowOf(high.y), int32_t(Rows()) - 1);
        const size_t span = ColumnOf(low.x);
        for (int32_t y = y0; y <= y1; ++y) {
            const Placed* p = placed_.data() + columnStarts_[size_t(y) * (columns_ + 1) + span];
            const Placed* end = placed_.data() + rowStarts_[size_t(y) + 1];
            while (p != end && p->entry.position.x < low.x) ++p;
            for (; p != end && p->entry.position.x <= high.x; ++p)
                if (found(p->entry)) return true;
        }
        return false;
    }

private:
    // An entry in its row's order, with its place in entries_.
    struct Placed {
        Entry entry;
        uint32_t index;
    };
    int32_t RowOf(float y) const { return engine::FloorToInt((y - originY_) * perRow_); }
    // The stretch of the field x lies in, clamped to the ones laid out.
    size_t ColumnOf(float x) const {
        const float c = (x - originX_) * perColumn_;
        return !(c > 0) ? 0 : c >= float(columns_) ? columns_ : size_t(c);
    }
    void Order() const;

    float rowHeight_;
    std::vector<Entry> entries_;  // in no order; each unit knows its place here
    // The entries row by row, each row along x, as the last ordering left them, and where each
    // row starts; new entries wait at the end until the next ordering.
    mutable std::vector<Placed> placed_;
    mutable std::vector<Placed> spare_;
    mutable std::vector<uint32_t> rowStarts_;
    // Per row, where the entries of each stretch of the field (columns_ of them, a few entries
    // each on average) start, so a query starts near its box's left edge.
    mutable std::vector<uint32_t> columnStarts_;
    mutable size_t columns_ = 1;
    mutable float originY_ = 0, perRow_ = 1, originX_ = 0, perColumn_ = 1;
    mutable bool dirty_ = false;
};

}  // namespace game
