#pragma once

// The search of TargetIndex, kept apart because it needs Unit's definition.
#include <algorithm>
#include <bit>

#include "game/battle/TargetIndex.h"
#include "game/battle/Unit.h"

namespace game {

float TargetDistanceSqr(engine::Vec2 from, const Unit& candidate);
// Distances are written once, here, so every search computes them alike.
inline float TargetDistanceSqr(engine::Vec2 from, engine::Vec2 p) {
    const float dx = p.x - from.x, dy = p.y - from.y, dz = 0.0f;
    return dx * dx + dy * dy + dz * dz;
}

// Whether a candidate may be chosen by a searcher of that side: a living one. Enemies leave alone
// the orcs that stand idle or walk home. Orcs leave alone the enemies of the stages ahead, switched
// off until their stage wakes: no hit can reach them, and an army drawn to them would stand
// swinging at nothing while the stage it should be fighting holds out.
inline bool AcceptsAsTarget(bool searcherIsAlly, const Unit& candidate) {
    if (!candidate.IsAlive) return false;
    if (searcherIsAlly) return candidate.Enabled();
    return candidate.currentState != candidate.idleState.get();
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
    // A column's rows outward from the searcher's, each direction until too far; with the
    // rows' bits, only the filled ones (an empty row holds no one, and a row too far means
    // all beyond it are too).
    auto filledRows = [&](int32_t x, double dx2) {
        const uint64_t rows = filledRows_[size_t(x - minX_)];
        const int32_t at = cy - minY_;
        const uint64_t upToAt = at >= 63 ? ~uint64_t(0) : (uint64_t(2) << at) - 1;
        for (uint64_t down = rows & upToAt; down;) {
            const int32_t r = 63 - std::countl_zero(down);
            const double dy = GapTo(from.y, minY_ + r);
            if (beyond(dx2 + dy * dy)) break;
            consider(Cell(x, minY_ + r));
            down &= ~(uint64_t(1) << r);
        }
        for (uint64_t up = rows & ~upToAt; up; up &= up - 1) {
            const int32_t r = std::countr_zero(up);
            const double dy = GapTo(from.y, minY_ + r);
            if (beyond(dx2 + dy * dy)) break;
            consider(Cell(x, minY_ + r));
        }
    };
    auto column = [&](int32_t x, double dx2) {
        if (!filledRows_.empty()) return filledRows(x, dx2);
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
    // Filled columns outward from the searcher's, the nearer side first, until neither side
    // can hold a better candidate (a column's gap only grows away from the searcher).
    const int32_t cx = std::clamp(CellOf(from.x), minX_, maxX_);
    int32_t left = PreviousFilledColumn(cx), right = NextFilledColumn(cx + 1);
    double leftGap = 0, rightGap = 0;
    auto gapSqr = [&](int32_t x) {
        const double dx = GapTo(from.x, x);
        return dx * dx;
    };
    if (left >= minX_) leftGap = gapSqr(left);
    if (right <= maxX_) rightGap = gapSqr(right);
    while (left >= minX_ || right <= maxX_) {
        if (left >= minX_ && (right > maxX_ || leftGap <= rightGap)) {
            if (beyond(leftGap)) {
                left = minX_ - 1;
                continue;
            }
            column(left, leftGap);
            left = PreviousFilledColumn(left - 1);
            if (left >= minX_) leftGap = gapSqr(left);
        } else {
            if (beyond(rightGap)) {
                right = maxX_ + 1;
                continue;
            }
            column(right, rightGap);
            right = NextFilledColumn(right + 1);
            if (right <= maxX_) rightGap = gapSqr(right);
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
