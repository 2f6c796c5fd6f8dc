#include "game/battle/TargetIndex.h"

#include <algorithm>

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
    // Some room beyond the new cell, so a crowd drifting past the edge does not regrow the grid
    // each step; only the sides the cell lies beyond move, or every regrow would widen all
    // four and the grid would grow without bound while the units stay as many.
    int32_t minX = minX_, maxX = maxX_, minY = minY_, maxY = maxY_;
    if (width_ == 0) {
        minX = maxX = cx;
        minY = maxY = cy;
    }
    if (width_ == 0 || cx < minX_) minX = cx - 4;
    if (width_ == 0 || cx > maxX_) maxX = cx + 4;
    if (width_ == 0 || cy < minY_) minY = cy - 2;
    if (width_ == 0 || cy > maxY_) maxY = cy + 2;
    const int32_t width = maxX - minX + 1;
    std::vector<std::vector<Candidate>> cells(size_t(width) * size_t(maxY - minY + 1));
    for (int32_t y = minY_; width_ > 0 && y <= maxY_; ++y)
        for (int32_t x = minX_; x <= maxX_; ++x)
            cells[size_t(y - minY) * size_t(width) + size_t(x - minX)] = std::move(Cell(x, y));
    cells_ = std::move(cells);
    minX_ = minX;
    maxX_ = maxX;
    minY_ = minY;
    maxY_ = maxY;
    width_ = width;
}

void TargetIndex::Insert(Unit* unit, uint64_t order, engine::Vec2 position) {
    if (SlotOf(*unit).Listed()) Remove(unit);
    const int32_t cx = CellOf(position.x), cy = CellOf(position.y);
    Cover(cx, cy);
    auto& list = Cell(cx, cy);
    list.push_back({unit, order, position});
    SlotOf(*unit) = {MakeKey(cx, cy), list.size() - 1};
    ++size_;
}

void TargetIndex::Remove(Unit* unit) {
    Slot& slot = SlotOf(*unit);
    if (!slot.Listed()) return;
    auto& list = Cell(KeyX(slot.key), KeyY(slot.key));
    if (slot.index + 1 != list.size()) {
        list[slot.index] = list.back();
        SlotOf(*list[slot.index].unit).index = slot.index;
    }
    list.pop_back();
    slot = Slot{};
    --size_;
}

void TargetIndex::Move(Unit* unit, engine::Vec2 position) {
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
    for (auto& list : cells_)
        for (auto& c : list) SlotOf(*c.unit) = Slot{};
    // The next field starts from nothing: what one world's units spread over stays with it.
    cells_ = {};
    size_ = 0;
    minX_ = 0;
    maxX_ = -1;
    minY_ = 0;
    maxY_ = -1;
    width_ = 0;
}

}  // namespace game
