#pragma once

// The search of TargetIndex, kept apart because it needs Unit's definition.
#include <algorithm>

#include "game/battle/TargetIndex.h"
#include "game/battle/Unit.h"

namespace game {

float TargetDistanceSqr(engine::Vec2 from, const Unit& candidate);
// Distances are written once, here, so every search computes them alike.
inline float TargetDistanceSqr(engine::Vec2 from, engine::Vec2 p) {
    const float dx = p.x - from.x, dy = p.y - from.y, dz = 0.0f;
    return dx * dx + dy * dy + dz * dz;
}

template <typename Accept>
Unit* TargetIndex::FindNearest(engine::Vec2 from, float radiusSqr, Accept&& accept) const {
    if (size_ == 0) return nullptr;
    Unit* best = nullptr;
    TargetScore bestScore{0, 0, 0};
    auto consider = [&](const std::vector<Candidate>& list) {
        for (const Candidate& c : list) {
            // Distance first, from the entry itself: the unit is read only when it could win.
            const float d2 = TargetDistanceSqr(from, c.position);
            if (!(d2 <= radiusSqr)) continue;
            if (best && d2 > bestScore.distanceSqr) continue;
            if (!accept(*c.unit)) continue;
            TargetScore score{d2, c.unit->CurrentHP, c.order};
            if (!best || score < bestScore) {
                best = c.unit;
                bestScore = score;
            }
        }
    };
    // Whether nothing at least this far (squared) can pass or beat the best so far. The margin
    // keeps float rounding of the candidates' distances from ending the search a cell early.
    auto beyond = [&](double gapSqr) {
        if (gapSqr > double(radiusSqr) * 1.0001 + 1e-6) return true;
        return best && gapSqr > double(bestScore.distanceSqr) * 1.0001 + 1e-6;
    };
    const int32_t cy = std::clamp(CellOf(from.y), minY_, maxY_);
    // A column's rows outward from the searcher's, each direction until too far.
    auto column = [&](int32_t x, double dx2) {
        for (int32_t y = cy; y >= minY_; --y) {
            const double dy = GapTo(from.y, y);
            if (beyond(dx2 + dy * dy)) break;
            consider(Cell(x, y));
        }
        for (int32_t y = cy + 1; y <= maxY_; ++y) {
            const double dy = GapTo(from.y, y);
            if (beyond(dx2 + dy * dy)) break;
            consider(Cell(x, y));
        }
    };
    // Columns outward from the searcher's, both ways, until neither side can hold a better
    // candidate; columns without entries cost one look at their count.
    const int32_t cx = std::clamp(CellOf(from.x), minX_, maxX_);
    bool left = true, right = true;
    for (int32_t k = 0; left || right; ++k) {
        if (left) {
            const int32_t x = cx - k;
            const double dx = GapTo(from.x, x);
            if (x < minX_ || beyond(dx * dx)) {
                left = false;
            } else if (columnCount_[size_t(x - minX_)]) {
                column(x, dx * dx);
            }
        }
        if (right && k > 0) {
            const int32_t x = cx + k;
            const double dx = GapTo(from.x, x);
            if (x > maxX_ || beyond(dx * dx)) {
                right = false;
            } else if (columnCount_[size_t(x - minX_)]) {
                column(x, dx * dx);
            }
        }
    }
    return best;
}

template <typename Visit>
void TargetIndex::ForEachAround(engine::Vec2 low, engine::Vec2 high, Visit&& visit) const {
    if (size_ == 0) return;
    const int32_t x0 = std::max(CellOf(low.x), minX_), x1 = std::min(CellOf(high.x), maxX_);
    const int32_t y0 = std::max(CellOf(low.y), minY_), y1 = std::min(CellOf(high.y), maxY_);
    for (int32_t x = x0; x <= x1; ++x) {
        if (!columnCount_[size_t(x - minX_)]) continue;
        for (int32_t y = y0; y <= y1; ++y)
            for (const Candidate& c : Cell(x, y)) visit(c);
    }
}

}  // namespace game
