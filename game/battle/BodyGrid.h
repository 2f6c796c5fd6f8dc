#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace game {

class Unit;

// Where one side's units' bodies are, for the look-ahead's short rays. Moves only note the new
// place; the first query after them sorts the entries by cell (a counting sort, once a frame
// in a battle, as every body moves in a step), so a query reads each row of cells it meets as
// one run of entries.
class BodyGrid {
public:
    explicit BodyGrid(float cellSize) : cellSize_(cellSize) {}

    void Insert(Unit* unit, engine::Vec2 position);
    void Remove(Unit* unit);
    void Move(Unit* unit, engine::Vec2 position);
    void Clear();
    bool Holds(const Unit& unit) const;
    size_t Size() const { return entries_.size(); }
    // Cells the last sort laid out (its memory follows this).
    size_t CoveredCells() const { return starts_.empty() ? 0 : starts_.size() - 1; }

    struct Entry {
        Unit* unit;
        engine::Vec2 position;
    };
    // Calls visit(entry) for every entry in the cells that meet the box (and maybe a few
    // more): the caller tests the entries themselves.
    template <typename Visit>
    void ForEachAround(engine::Vec2 low, engine::Vec2 high, Visit&& visit) const {
        if (entries_.empty()) return;
        if (dirty_) Sort();
        const int32_t x0 = std::max(CellX(low.x), 0), x1 = std::min(CellX(high.x), width_ - 1);
        const int32_t y0 = std::max(CellY(low.y), 0), y1 = std::min(CellY(high.y), height_ - 1);
        if (x0 > x1) return;
        for (int32_t y = y0; y <= y1; ++y) {
            const size_t row = size_t(y) * size_t(width_);
            const uint32_t end = starts_[row + size_t(x1) + 1];
            for (uint32_t i = starts_[row + size_t(x0)]; i < end; ++i) visit(sorted_[i]);
        }
    }

private:
    int32_t CellX(float x) const { return int32_t(std::floor((x - originX_) * perCell_)); }
    int32_t CellY(float y) const { return int32_t(std::floor((y - originY_) * perCell_)); }
    void Sort() const;

    float cellSize_;
    std::vector<Entry> entries_;  // in no order; each unit knows its place here
    // The last sort: entries row by row, cell by cell, and where each cell's run starts.
    mutable std::vector<Entry> sorted_;
    mutable std::vector<uint32_t> starts_;
    mutable std::vector<uint32_t> cellOf_;
    mutable float originX_ = 0, originY_ = 0, perCell_ = 1;
    mutable int32_t width_ = 0, height_ = 0;
    mutable bool dirty_ = false;
};

}  // namespace game
