#pragma once

// The search of TargetIndex, kept apart because it needs Unit's definition.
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
            if (!accept(*c.unit)) continue;
            const float d2 = TargetDistanceSqr(from, c.position);
            if (!(d2 <= radiusSqr)) continue;
            TargetScore score{d2, c.unit->CurrentHP, c.order};
            if (!best || score < bestScore) {
                best = c.unit;
                bestScore = score;
            }
        }
    };
    // A ring k cells out lies at least (k - 1) cells away. The margin keeps float rounding of
    // the candidates' distances from ending the search one ring early.
    auto beyond = [&](double lowerBound) {
        const double l2 = lowerBound * lowerBound;
        if (l2 > double(radiusSqr) * 1.0001 + 1e-6) return true;
        return best && l2 > double(bestScore.distanceSqr) * 1.0001 + 1e-6;
    };
    const int32_t cx = CellOf(from.x), cy = CellOf(from.y);
    const int32_t maxK = std::max({cx - minX_, maxX_ - cx, cy - minY_, maxY_ - cy, 0});
    for (int32_t k = 0; k <= maxK; ++k) {
        if (k > 0 && beyond(double(k - 1) * cellSize_)) break;
        const int32_t y0 = std::max(cy - k, minY_), y1 = std::min(cy + k, maxY_);
        for (int32_t y = y0; y <= y1; ++y) {
            if (y == cy - k || y == cy + k) {
                const int32_t x0 = std::max(cx - k, minX_), x1 = std::min(cx + k, maxX_);
                for (int32_t x = x0; x <= x1; ++x) consider(Cell(x, y));
            } else {
                if (cx - k >= minX_ && cx - k <= maxX_) consider(Cell(cx - k, y));
                if (cx + k <= maxX_ && cx + k >= minX_) consider(Cell(cx + k, y));
            }
        }
    }
    return best;
}

}  // namespace game
