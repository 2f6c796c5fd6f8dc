/*
 * Keeps one side's units in a grid of cell lists that is refitted when a unit steps outside it.
 * Insert picks the cell, has Cover make room for it and writes the place into the unit's own slot;
 * Remove and Move start from that slot, so neither has to search. The column counts and the column
 * and row bits change together with the lists, because FindNearest skips whatever they mark as
 * empty.
 */
#include "game/battle/TargetIndex.h"

#include <algorithm>
#include <bit>

#include "game/battle/TargetIndexSearch.h"
#include "game/battle/Unit.h"

namespace game {

float TargetDistanceSqr(engine::Vec2 from, const Unit& candidate) {
    return TargetDistanceSqr(from, candidate.WorldPosition());
}

TargetIndex::Slot& TargetIndex::SlotOf(Unit& unit) const {
    return unit.indexSlots[slotOf_];
}

void TargetIndex::Cover(int32_t cx, int32_t cy) {
    if (Covers(cx, cy)) return;
    // The grid covers the ground its entries stand on now and the new cell, not all the ground
    // crossed since the last Clear: a crowd spreading over a world grew that to 145,000 cells,
    // searched row by row and kept until the world ended. Some room on each side, so a crowd
    // drifting past the edge does not regrow the grid each step.
    constexpr int32_t kRoomX = 4, kRoomY = 2;
    int32_t lowX = cx, highX = cx, lowY = cy, highY = cy;
    for (int32_t y = minY_; width_ > 0 && y <= maxY_; ++y)
        for (int32_t x = minX_; x <= maxX_; ++x)
            if (!Cell(x, y).empty()) {
                lowX = std::min(lowX, x);
                highX = std::max(highX, x);
                lowY = std::min(lowY, y);
                highY = std::max(highY, y);
            }
    // A side that is crossed gets fresh room beyond the new cell, while the other sides may only
    // shrink. With columns 0 to 20 covered, entries in 10 to 12 and a new cell in column 21, the
    // new bounds are max(0, 10 - 4) = 6 and 21 + 4 = 25.
    int32_t minX = cx, maxX = cx, minY = cy, maxY = cy;
    if (width_ > 0) {
        minX = cx < minX_ ? lowX - kRoomX : std::max(minX_, lowX - kRoomX);
        maxX = cx > maxX_ ? highX + kRoomX : std::min(maxX_, highX + kRoomX);
        minY = cy < minY_ ? lowY - kRoomY : std::max(minY_, lowY - kRoomY);
        maxY = cy > maxY_ ? highY + kRoomY : std::min(maxY_, highY + kRoomY);
    }
    const int32_t width = maxX - minX + 1;
    std::vector<std::vector<Candidate>> cells(size_t(width) * size_t(maxY - minY + 1));
    std::vector<uint32_t> columns(size_t(width), 0);
    // Every entry lies inside both the old and the new bounds.
    const int32_t keepMinX = std::max(minX, minX_), keepMaxX = std::min(maxX, maxX_);
    const int32_t keepMinY = std::max(minY, minY_), keepMaxY = std::min(maxY, maxY_);
    for (int32_t x = keepMinX; width_ > 0 && x <= keepMaxX; ++x)
        columns[size_t(x - minX)] = columnCount_[size_t(x - minX_)];
    for (int32_t y = keepMinY; width_ > 0 && y <= keepMaxY; ++y)
        for (int32_t x = keepMinX; x <= keepMaxX; ++x)
            cells[size_t(y - minY) * size_t(width) + size_t(x - minX)] = std::move(Cell(x, y));
    cells_ = std::move(cells);
    columnCount_ = std::move(columns);
    filledColumns_.assign((size_t(width) + 63) / 64, 0);
    for (size_t i = 0; i < columnCount_.size(); ++i)
        if (columnCount_[i]) filledColumns_[i / 64] |= uint64_t(1) << (i % 64);
    minX_ = minX;
    maxX_ = maxX;
    minY_ = minY;
    maxY_ = maxY;
    width_ = width;
    // Row bits count from minY_, which may just have changed, so they are rebuilt from the lists
    // instead of copied. Beyond 64 rows a column no longer fits one word, and the empty vector
    // tells MarkRow and the search to do without them.
    filledRows_.clear();
    if (maxY_ - minY_ < 64) {
        filledRows_.assign(size_t(width), 0);
        for (int32_t y = minY_; y <= maxY_; ++y)
            for (int32_t x = minX_; x <= maxX_; ++x)
                if (!Cell(x, y).empty()) MarkRow(x, y, true);
    }
}

void TargetIndex::MarkRow(int32_t cx, int32_t cy, bool filled) {
    if (filledRows_.empty()) return;
    const uint64_t bit = uint64_t(1) << (cy - minY_);
    if (filled)
        filledRows_[size_t(cx - minX_)] |= bit;
    else
        filledRows_[size_t(cx - minX_)] &= ~bit;
}

// Expects the cell's column to be covered. The sum is taken in signed 64 bits so that a delta of
// -1 works on the unsigned count.
void TargetIndex::CountColumn(int32_t cx, int delta) {
    const size_t i = size_t(cx - minX_);
    columnCount_[i] = uint32_t(int64_t(columnCount_[i]) + delta);
    const uint64_t bit = uint64_t(1) << (i % 64);
    if (columnCount_[i])
        filledColumns_[i / 64] |= bit;
    else
        filledColumns_[i / 64] &= ~bit;
}

int32_t TargetIndex::NextFilledColumn(int32_t x) const {
    if (x < minX_) x = minX_;
    if (x > maxX_) return maxX_ + 1;
    size_t i = size_t(x - minX_), word = i / 64;
    // Masks off the columns left of x in its word: for i = 70 that is word 1 with bits 6 to 63
    // kept.
    uint64_t bits = filledColumns_[word] & (~uint64_t(0) << (i % 64));
    while (!bits) {
        if (++word == filledColumns_.size()) return maxX_ + 1;
        bits = filledColumns_[word];
    }
    return minX_ + int32_t(word * 64 + size_t(std::countr_zero(bits)));
}

int32_t TargetIndex::PreviousFilledColumn(int32_t x) const {
    if (x > maxX_) x = maxX_;
    if (x < minX_) return minX_ - 1;
    size_t i = size_t(x - minX_), word = i / 64;
    // Keeps the columns up to and including x: for i = 70 the shift is 63 - 6 = 57, which leaves
    // bits 0 to 6 of word 1.
    uint64_t bits = filledColumns_[word] & (~uint64_t(0) >> (63 - i % 64));
    while (!bits) {
        if (word-- == 0) return minX_ - 1;
        bits = filledColumns_[word];
    }
    return minX_ + int32_t(word * 64 + 63 - size_t(std::countl_zero(bits)));
}

void TargetIndex::Insert(Unit* unit, uint64_t order, engine::Vec2 position) {
    if (SlotOf(*unit).Listed()) Remove(unit);
    const int32_t cx = CellOf(position.x), cy = CellOf(position.y);
    // Has to run before the list is taken, since it may replace all of cells_ and would leave the
    // reference dangling.
    Cover(cx, cy);
    auto& list = Cell(cx, cy);
    list.push_back({unit, order, position});
    if (list.size() == 1) MarkRow(cx, cy, true);
    SlotOf(*unit) = {MakeKey(cx, cy), list.size() - 1};
    CountColumn(cx, 1);
    ++size_;
}

void TargetIndex::Remove(Unit* unit) {
    Slot& slot = SlotOf(*unit);
    if (!slot.Listed()) return;
    auto& list = Cell(KeyX(slot.key), KeyY(slot.key));
    CountColumn(KeyX(slot.key), -1);
    // The last entry fills the gap, so removal costs the same in a full cell, but the moved unit's
    // slot must then be corrected. Removing index 1 of 4 puts entry 3 at index 1. Lists therefore
    // lose their registration order, which is why ties are settled by each entry's order number.
    if (slot.index + 1 != list.size()) {
        list[slot.index] = list.back();
        SlotOf(*list[slot.index].unit).index = slot.index;
    }
    list.pop_back();
    if (list.empty()) MarkRow(KeyX(slot.key), KeyY(slot.key), false);
    slot = Slot{};
    --size_;
}

void TargetIndex::Move(Unit* unit, engine::Vec2 position) {
    // A copy, because Remove resets the slot on the unit. The order number is likewise saved
    // before the removal, so a unit keeps its rank in ties when it changes cells.
    const Slot slot = SlotOf(*unit);
    if (!slot.Listed()) return;
    const Key key = MakeKey(CellOf(position.x), CellOf(position.y));
    Candidate& entry = Cell(KeyX(slot.key), KeyY(slot.key))[slot.index];
    entry.position = position;
    if (slot.key == key) return;
    const uint64_t order = entry.order;
    Remove(unit);
    Insert(unit, order, position);
}

void TargetIndex::Clear() {
    // The slots live on the units, so every listed unit must still exist here. A slot left filled
    // would later point Remove or Move into a grid that is gone.
    for (auto& list : cells_)
        for (auto& c : list) SlotOf(*c.unit) = Slot{};
    cells_ = {};  // the next field starts from nothing
    columnCount_ = {};
    filledColumns_ = {};
    filledRows_ = {};
    size_ = 0;
    minX_ = 0;
    // A maximum below the minimum makes Covers refuse every cell, so the next Insert builds a new
    // grid.
    maxX_ = -1;
    minY_ = 0;
    maxY_ = -1;
    width_ = 0;
}

}  // namespace game
