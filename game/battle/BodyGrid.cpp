#include "game/battle/BodyGrid.h"

#include "game/battle/Unit.h"

namespace game {

void BodyGrid::Insert(Unit* unit, engine::Vec2 position) {
    if (Holds(*unit)) {
        Move(unit, position);
        return;
    }
    unit->bodySlot = entries_.size();
    entries_.push_back({unit, position});
    dirty_ = true;
}

bool BodyGrid::Holds(const Unit& unit) const {
    return unit.bodySlot < entries_.size() && entries_[unit.bodySlot].unit == &unit;
}

void BodyGrid::Remove(Unit* unit) {
    if (!Holds(*unit)) return;
    const size_t slot = unit->bodySlot;
    entries_[slot] = entries_.back();
    entries_[slot].unit->bodySlot = slot;
    entries_.pop_back();
    unit->bodySlot = SIZE_MAX;
    dirty_ = true;
}

void BodyGrid::Move(Unit* unit, engine::Vec2 position) {
    if (!Holds(*unit)) return;
    entries_[unit->bodySlot].position = position;
    dirty_ = true;
}

void BodyGrid::Clear() {
    for (Entry& e : entries_) e.unit->bodySlot = SIZE_MAX;
    entries_ = {};
    sorted_ = {};
    starts_ = {};
    cellOf_ = {};
    width_ = height_ = 0;
    dirty_ = false;
}

void BodyGrid::Sort() const {
    dirty_ = false;
    float minX = entries_[0].position.x, maxX = minX;
    float minY = entries_[0].position.y, maxY = minY;
    for (const Entry& e : entries_) {
        minX = std::min(minX, e.position.x);
        maxX = std::max(maxX, e.position.x);
        minY = std::min(minY, e.position.y);
        maxY = std::max(maxY, e.position.y);
    }
    // Cells as fine as asked while the grid stays within a few cells per entry; units spread
    // far apart get coarser cells instead of a grid the size of the ground between them.
    originX_ = minX;
    originY_ = minY;
    const size_t limit = 4 * entries_.size() + 4096;
    for (float cell = cellSize_;; cell *= 2) {
        perCell_ = 1 / cell;
        width_ = CellX(maxX) + 1;
        height_ = CellY(maxY) + 1;
        if (double(width_) * double(height_) <= double(limit)) break;
    }
    const size_t cells = size_t(width_) * size_t(height_);
    starts_.assign(cells + 1, 0);
    cellOf_.resize(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        cellOf_[i] =
            uint32_t(size_t(CellY(e.position.y)) * size_t(width_) + size_t(CellX(e.position.x)));
        ++starts_[cellOf_[i] + 1];
    }
    for (size_t c = 0; c < cells; ++c) starts_[c + 1] += starts_[c];
    sorted_.resize(entries_.size());
    // Placed by each cell's next free place, which ends at the next cell's start: shift the
    // starts back afterwards.
    for (size_t i = 0; i < entries_.size(); ++i) sorted_[starts_[cellOf_[i]]++] = entries_[i];
    for (size_t c = cells; c > 0; --c) starts_[c] = starts_[c - 1];
    starts_[0] = 0;
}

}  // namespace game
