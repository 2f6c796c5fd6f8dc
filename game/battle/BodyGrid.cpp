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
    placed_.push_back({{unit, position}, uint32_t(unit->bodySlot)});
    dirty_ = true;
}

bool BodyGrid::Holds(const Unit& unit) const {
    return unit.bodySlot < entries_.size() && entries_[unit.bodySlot].unit == &unit;
}

engine::Vec2 BodyGrid::PositionOf(const Unit& unit) const {
    return entries_[unit.bodySlot].position;
}

void BodyGrid::Remove(Unit* unit) {
    if (!Holds(*unit)) return;
    const uint32_t slot = uint32_t(unit->bodySlot), last = uint32_t(entries_.size() - 1);
    entries_[slot] = entries_.back();
    entries_[slot].unit->bodySlot = slot;
    entries_.pop_back();
    unit->bodySlot = SIZE_MAX;
    // The ordered copy loses the entry and follows the one that took its place.
    placed_.erase(std::find_if(placed_.begin(), placed_.end(),
                               [slot](const Placed& p) { return p.index == slot; }));
    for (Placed& p : placed_)
        if (p.index == last) p.index = slot;
    dirty_ = true;
}

void BodyGrid::Move(Unit* unit, engine::Vec2 position) {
    if (!Holds(*unit)) return;
    // Told of an object shown on its way between steps, with its body where it was.
    engine::Vec2& at = entries_[unit->bodySlot].position;
    if (at == position) return;
    at = position;
    dirty_ = true;
}

void BodyGrid::Clear() {
    for (Entry& e : entries_) e.unit->bodySlot = SIZE_MAX;
    entries_ = {};
    placed_ = {};
    spare_ = {};
    rowStarts_ = {};
    dirty_ = false;
}

void BodyGrid::Order() const {
    dirty_ = false;
    float minY = entries_[0].position.y, maxY = minY;
    for (Placed& p : placed_) {
        p.entry = entries_[p.index];
        minY = std::min(minY, p.entry.position.y);
        maxY = std::max(maxY, p.entry.position.y);
    }
    // Rows as thin as asked while there are not many more of them than entries; units spread
    // far up and down get thicker rows instead.
    originY_ = minY;
    size_t rows = 0;
    for (float height = rowHeight_;; height *= 2) {
        perRow_ = 1 / height;
        rows = size_t(RowOf(maxY)) + 1;
        if (rows <= placed_.size() + 64) break;
    }
    // Into rows, keeping the last order within each; then along each row, which the frame's
    // small moves left nearly in order.
    rowStarts_.assign(rows + 1, 0);
    for (const Placed& p : placed_) ++rowStarts_[size_t(RowOf(p.entry.position.y)) + 1];
    for (size_t r = 0; r < rows; ++r) rowStarts_[r + 1] += rowStarts_[r];
    spare_.resize(placed_.size());
    {
        std::vector<uint32_t>& next = rowStarts_;
        for (const Placed& p : placed_) spare_[next[size_t(RowOf(p.entry.position.y))]++] = p;
        for (size_t r = rows; r > 0; --r) next[r] = next[r - 1];
        next[0] = 0;
    }
    placed_.swap(spare_);
    for (size_t r = 0; r < rows; ++r) {
        Placed* begin = placed_.data() + rowStarts_[r];
        Placed* end = placed_.data() + rowStarts_[r + 1];
        size_t shifts = 0;
        const size_t budget = 4 * size_t(end - begin) + 16;
        for (Placed* i = begin + (begin != end); i < end && shifts <= budget; ++i) {
            const Placed key = *i;
            Placed* j = i;
            for (; j != begin && (j - 1)->entry.position.x > key.entry.position.x; --j, ++shifts)
                *j = *(j - 1);
            *j = key;
        }
        // Shuffled rather than nudged (a crowd placed anew): sorted outright.
        if (shifts > budget)
            std::stable_sort(begin, end, [](const Placed& a, const Placed& b) {
                return a.entry.position.x < b.entry.position.x;
            });
    }
    // The field's stretches: as many per row as keep them a few entries each on average.
    float minX = placed_[0].entry.position.x, maxX = minX;
    for (const Placed& p : placed_) {
        minX = std::min(minX, p.entry.position.x);
        maxX = std::max(maxX, p.entry.position.x);
    }
    originX_ = minX;
    columns_ = std::max<size_t>(1, (placed_.size() / 2 + 64) / rows);
    perColumn_ = maxX > minX ? float(columns_) / (maxX - minX) : 1;
    columnStarts_.resize(rows * (columns_ + 1));
    for (size_t r = 0; r < rows; ++r) {
        uint32_t* starts = columnStarts_.data() + r * (columns_ + 1);
        uint32_t i = rowStarts_[r];
        for (size_t c = 0; c <= columns_; ++c) {
            while (i < rowStarts_[r + 1] && ColumnOf(placed_[i].entry.position.x) < c) ++i;
            starts[c] = i;
        }
    }
}

}  // namespace game
