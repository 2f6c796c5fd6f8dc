/*
 * Turns outlines into index triangles by ear clipping and generates outlines of rounded
 * rectangles. Both outline functions walk the four corners counter-clockwise from the bottom
 * right; one puts its points on the arc, the other on lines touching it. The triangulation works
 * on a ring of indices into the caller's outline, so no points are copied or added.
 */
#include "engine/anim/Shapes.h"

#include <algorithm>
#include <cmath>

namespace engine::shapes {
namespace {

// Twice the signed area of the triangle o, a, b: positive for a left turn. With o (0,0), a (1,0)
// and b (0,1) it is 1; swapping a and b gives -1.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum in which j trails i, starting at the last point to include the closing edge. A unit
// square gives 1 counter-clockwise and -1 clockwise.
float SignedArea(const std::vector<Vec2>& p) {
    float area = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        area += p[j].x * p[i].y - p[i].x * p[j].y;
    return area * 0.5f;
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Counter-clockwise triangle; points on an edge count as inside so no ear swallows a vertex.
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// The signs must differ strictly, so segments that merely touch or lie on one line do not count as
// crossing.
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

}  // namespace

bool Triangulate(const std::vector<Vec2>& outline, std::vector<uint16_t>& triangles) {
    const size_t n = outline.size();
    // The upper limit keeps each index within uint16_t.
    if (n < 3 || n > 65535) return false;
    float area = SignedArea(outline);
    // Written as a negation so that a NaN area is rejected too.
    if (!(std::fabs(area) > 1e-9f)) return false;
    // Ear clipping alone accepts some crossing outlines; reject them up front.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (SegmentsCross(outline[i], outline[(i + 1) % n], outline[j], outline[(j + 1) % n]))
                return false;
        }

    std::vector<uint16_t> ring(n);
    for (size_t i = 0; i < n; ++i) ring[i] = uint16_t(i);
    // The ear test below takes a positive turn as convex, which holds only for a counter-clockwise
    // ring.
    if (area < 0) std::reverse(ring.begin(), ring.end());

    // Collected apart, so a failure halfway leaves the caller's list untouched.
    std::vector<uint16_t> out;
    out.reserve((n - 2) * 3);
    size_t guard = 0;
    while (ring.size() > 3) {
        const size_t m = ring.size();
        bool clipped = false;
        for (size_t i = 0; i < m; ++i) {
            uint16_t ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
            Vec2 a = outline[ia], b = outline[ib], c = outline[ic];
            if (Cross(a, b, c) <= 0) continue;  // reflex or flat corner
            bool empty = true;
            for (uint16_t k : ring) {
                if (k == ia || k == ib || k == ic) continue;
                if (InTriangle(outline[k], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            // The indices refer to the outline, not the ring, so they stay valid as the ring
            // shrinks.
            out.insert(out.end(), {ia, ib, ic});
            ring.erase(ring.begin() + long(i));
            clipped = true;
            break;
        }
        if (!clipped) {
            // Only collinear corners are left: drop one (it adds no area).
            bool dropped = false;
            for (size_t i = 0; i < m && !dropped; ++i) {
                Vec2 a = outline[ring[(i + m - 1) % m]], b = outline[ring[i]],
                     c = outline[ring[(i + 1) % m]];
                if (std::fabs(Cross(a, b, c)) <= 1e-12f) {
                    ring.erase(ring.begin() + long(i));
                    dropped = true;
                }
            }
            // A dropped corner yields no triangle, so each drop lowers the total by one.
            if (!dropped || ++guard > n) return false;
        }
    }
    out.insert(out.end(), {ring[0], ring[1], ring[2]});
    triangles.insert(triangles.end(), out.begin(), out.end());
    return true;
}

std::vector<Vec2> RoundedRectOutline(Vec2 size, float cornerRadius, int segments) {
    const float hw = size.x * 0.5f, hh = size.y * 0.5f;
    // The radius stops at half the shorter side: a 4 by 2 rectangle with radius 5 gets 1.
    const float r = std::clamp(cornerRadius, 0.0f, std::min(hw, hh));
    if (r <= 0 || segments < 1) return {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    std::vector<Vec2> out;
    // Each arc includes both of its ends: 2 segments give 3 points a corner, the first at -90, -45
    // and 0 degrees.
    out.reserve(size_t(segments + 1) * 4);
    const Vec2 centres[4] = {
        {hw - r, -hh + r}, {hw - r, hh - r}, {-hw + r, hh - r}, {-hw + r, -hh + r}};
    const float start[4] = {-90, 0, 90, 180};
    for (int corner = 0; corner < 4; ++corner)
        for (int s = 0; s <= segments; ++s) {
            float deg = start[corner] + 90.0f * float(s) / float(segments);
            float rad = deg * kRadiansPerDegree;
            out.push_back(centres[corner] + Vec2{std::cos(rad), std::sin(rad)} * r);
        }
    return out;
}

std::vector<Vec2> RoundedRectCutOutline(Vec2 size, float cornerRadius, int points) {
    const float hw = size.x * 0.5f, hh = size.y * 0.5f;
    const float r = std::clamp(cornerRadius, 0.0f, std::min(hw, hh));
    if (r <= 0 || points <= 1) return {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    std::vector<Vec2> out;
    out.reserve(size_t(points) * 4);
    const Vec2 centres[4] = {
        {hw - r, -hh + r}, {hw - r, hh - r}, {-hw + r, hh - r}, {-hw + r, -hh + r}};
    const float start[4] = {-90, 0, 90, 180};
    const float step = 90.0f / float(points);
    // Distance from the arc's centre to where two neighbouring touching lines meet. For 2 points
    // the step is 45 degrees and reach is about 1.082 r; the first point, at -67.5 degrees, then
    // lies exactly on the bottom side.
    const float reach = r / std::cos(step * 0.5f * kRadiansPerDegree);
    for (int corner = 0; corner < 4; ++corner)
        for (int s = 0; s < points; ++s) {
            float deg = start[corner] + step * (float(s) + 0.5f);
            float rad = deg * kRadiansPerDegree;
            out.push_back(centres[corner] + Vec2{std::cos(rad), std::sin(rad)} * reach);
        }
    return out;
}

}  // namespace engine::shapes
