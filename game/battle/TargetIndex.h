#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace game {

class Unit;

// A uniform grid over the units of one side, so the nearest opponent is found by looking at
// the cells around the searcher instead of the whole list. Entries keep their unit's position
// and sit in its cell, so the answer is exactly that of a search over the whole list as long
// as every move reaches Move before the next search.
class TargetIndex {
public:
    // `slotOf` picks the unit's slot that belongs to this index: each index keeps its own, so
    // an index never acts on where a unit stands in another one.
    explicit TargetIndex(int slotOf, float cellSize = 1.0f)
        : slotOf_(slotOf), cellSize_(cellSize), perCell_(1 / cellSize) {}

    void Insert(Unit* unit, uint64_t order, engine::Vec2 position);
    void Remove(Unit* unit);
    void Move(Unit* unit, engine::Vec2 position);
    // Empties the index and forgets the ground it covered.
    void Clear();
    size_t Size() const { return size_; }
    // Cells the grid holds now (its memory follows this): the ground its units stood on when it
    // last grew, and a little room.
    size_t CoveredCells() const { return cells_.size(); }

    struct Candidate {
        Unit* unit = nullptr;
        uint64_t order = 0;
        engine::Vec2 position;  // kept equal to the unit's by Insert and Move
    };

    // The candidate nearest to `from` that `accept` lets through, within radiusSqr (the
    // boundary inside); ties go to fewer hit points, then to the earlier order. Defined in
    // TargetIndexSearch.h.
    template <typename Accept>
    Unit* FindNearest(engine::Vec2 from, float radiusSqr, Accept&& accept) const;

    // Calls visit(candidate) for every entry in the cells that meet the box.
    template <typename Visit>
    void ForEachAround(engine::Vec2 low, engine::Vec2 high, Visit&& visit) const;

    using Key = int64_t;
    // Where a unit sits in an index; kept on the unit so moves need no lookup.
    struct Slot {
        Key key = 0;
        size_t index = SIZE_MAX;
        bool Listed() const { return index != SIZE_MAX; }
    };

private:
    static Key MakeKey(int32_t cx, int32_t cy) { return (int64_t(cx) << 32) ^ uint32_t(cy); }
    static int32_t KeyX(Key k) { return int32_t(k >> 32); }
    static int32_t KeyY(Key k) { return int32_t(uint32_t(k)); }
    int32_t CellOf(float v) const { return engine::FloorToInt(v * perCell_); }
    // How far v lies outside cell c along its axis; 0 inside.
    double GapTo(float v, int32_t c) const {
        const double low = double(c) * cellSize_, high = low + cellSize_;
        return v < low ? low - v : v > high ? v - high : 0.0;
    }
    // The grid covers the cells its units stood on when it last grew (a battlefield is a long,
    // low strip), so a search costs the distance, not its square.
    bool Covers(int32_t cx, int32_t cy) const {
        return cx >= minX_ && cx <= maxX_ && cy >= minY_ && cy <= maxY_;
    }
    std::vector<Candidate>& Cell(int32_t cx, int32_t cy) {
        return cells_[size_t(cy - minY_) * size_t(width_) + size_t(cx - minX_)];
    }
    const std::vector<Candidate>& Cell(int32_t cx, int32_t cy) const {
        return cells_[size_t(cy - minY_) * size_t(width_) + size_t(cx - minX_)];
    }
    void Cover(int32_t cx, int32_t cy);
    Slot& SlotOf(Unit& unit) const;
    void CountColumn(int32_t cx, int delta);
    // Keeps the row bit of a cell whose list just gained its first or lost its last entry.
    void MarkRow(int32_t cx, int32_t cy, bool filled);
    // The nearest column with entries at or right of x (maxX_ + 1 if none), and at or left of
    // x (minX_ - 1 if none): a search jumps over the long empty stretches of the strip.
    int32_t NextFilledColumn(int32_t x) const;
    int32_t PreviousFilledColumn(int32_t x) const;

    int slotOf_;
    float cellSize_;
    float perCell_;                              // cells per world unit
    std::vector<std::vector<Candidate>> cells_;  // row by row over the covered cells
    std::vector<uint32_t> columnCount_;          // entries per column
    std::vector<uint64_t> filledColumns_;        // a bit per column: whether it has entries
    // Per column, a bit per row whose cell has entries, while the grid is at most 64 rows high
    // (a battlefield is a few); empty for a taller grid, whose search looks at every row.
    std::vector<uint64_t> filledRows_;
    size_t size_ = 0;
    int32_t minX_ = 0, maxX_ = -1, minY_ = 0, maxY_ = -1;
    int32_t width_ = 0;
};

// Distance, hit points and order: the keys of target choice, compared in that order.
struct TargetScore {
    float distanceSqr;
    float hp;
    uint64_t order;
    bool operator<(const TargetScore& o) const {
        if (distanceSqr != o.distanceSqr) return distanceSqr < o.distanceSqr;
        if (hp != o.hp) return hp < o.hp;
        return order < o.order;
    }
};

}  // namespace game
