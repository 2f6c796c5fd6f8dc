/*
 * Draws the game's sprites in code: a name picks an Entry with a size and a drawing function, and
 * that function appends coloured triangles to a SpriteArt through a Painter. Coordinates are
 * centred on the origin with y up, and later triangles lie over earlier ones, so the order of
 * calls inside a drawing function is its layering. Get looks the name up, and Built runs the
 * function once per key and keeps the result. Indexed later folds the finished triangle list into
 * a mesh of shared corners. Random details come from fixed seeds, so a sprite comes out the same
 * in every run.
 */
#include "engine/render/ShapeArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "engine/anim/Shapes.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Takes the red, green and blue bytes from the top down and leaves alpha to its own argument:
// 0xff7a1a with 0.45 gives 1.0, 122 / 255 = 0.478, 26 / 255 = 0.102 and alpha 0.45.
constexpr Color Hex(uint32_t rgb, float a = 1) {
    return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
            float(rgb & 0xFF) / 255.0f, a};
}

// Scales brightness and leaves alpha alone. Just the top is capped, so k must not be negative.
// 0xe8dcc0 at 1.1 has red 0.91 * 1.1 = 1.001, held at 1, and green 0.949.
Color Shade(Color c, float k) {
    return {std::fmin(c.r * k, 1.0f), std::fmin(c.g * k, 1.0f), std::fmin(c.b * k, 1.0f), c.a};
}

Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

// A tiny deterministic generator, so scattered details look the same every run.
struct Scatter {
    // Each draw moves the state on, so the number and order of draws decide the later values.
    // Where one expression draws twice, the code does so inside braces, as in Vec2{r.Range(..),
    // r.Range(..)}, which C++ evaluates left to right; plain function arguments have no fixed
    // order, and the picture could differ between compilers.
    uint32_t state;
    float Next() {
        // Unsigned overflow wraps, which is the modulus this generator needs; in a signed type the
        // overflow would be undefined.
        state = state * 1664525u + 1013904223u;
        // The top 24 bits over 2^24 give 0 up to but not including 1. A float holds 24 bits
        // exactly, so the largest value, 16777215 / 16777216, does not round up to 1.
        return float(state >> 8) / float(1 << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// Appends filled shapes to a sprite's triangle list.
class Painter {
public:
    // The painter keeps just a reference to the sprite's list, so the sprite must outlive it, and
    // two painters on one sprite append in the order they are called.
    explicit Painter(SpriteArt& art) : out_(art.triangles) {}

    void Triangle(Vec2 a, Vec2 b, Vec2 c, Color ca, Color cb, Color cc) {
        out_.push_back({a, ca});
        out_.push_back({b, cb});
        out_.push_back({c, cc});
    }
    void Triangle(Vec2 a, Vec2 b, Vec2 c, Color col) { Triangle(a, b, c, col, col, col); }

    // A convex outline filled from its centre; colour from a vertical gradient over [y0, y1].
    void ConvexGradient(const std::vector<Vec2>& pts, Color top, Color bottom) {
        // The outline needs at least one point, as pts[0] is read at once. The centre is the mean
        // of the corners, which lies inside a convex outline, so a fan of one triangle per edge
        // covers it without overlap; a dented outline belongs in Polygon.
        float lo = pts[0].y, hi = pts[0].y;
        Vec2 c{};
        for (Vec2 p : pts) {
            lo = std::fmin(lo, p.y), hi = std::fmax(hi, p.y);
            c += p;
        }
        c = c / float(pts.size());
        auto at = [&](Vec2 p) {
            // A flat outline has hi equal to lo, and the test keeps that from dividing by zero.
            // Otherwise lo maps to the bottom colour and hi to the top one, and the centre takes
            // the blend for its own height.
            return hi > lo ? Color::Lerp(bottom, top, (p.y - lo) / (hi - lo)) : top;
        };
        for (size_t i = 0; i < pts.size(); ++i) {
            Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
            Triangle(c, a, b, at(c), at(a), at(b));
        }
    }
    void Convex(const std::vector<Vec2>& pts, Color col) { ConvexGradient(pts, col, col); }

    // Any simple outline (concave too).
    void Polygon(const std::vector<Vec2>& pts, Color col) {
        std::vector<uint16_t> tris;
        // The result is indices into pts, three a triangle. When this fails, the shape is simply
        // absent from the sprite.
        if (!shapes::Triangulate(pts, tris)) return;
        for (size_t i = 0; i + 2 < tris.size(); i += 3)
            Triangle(pts[tris[i]], pts[tris[i + 1]], pts[tris[i + 2]], col);
    }

    // A fan of slices around c, with inner at the middle and outer on the rim; an outer colour of
    // alpha 0 gives the soft shadows and glows. One slice's a1 and the next one's a0 come from the
    // same formula, so their corners match and Indexed can merge them: 28 slices are 84 list
    // entries but at most 30 different corners.
    void Ellipse(Vec2 c, Vec2 r, Color inner, Color outer, int segments = 28) {
        for (int i = 0; i < segments; ++i) {
            float a0 = 2 * kPi * float(i) / float(segments);
            float a1 = 2 * kPi * float(i + 1) / float(segments);
            Triangle(c, c + Vec2{std::cos(a0) * r.x, std::sin(a0) * r.y},
                     c + Vec2{std::cos(a1) * r.x, std::sin(a1) * r.y}, inner, outer, outer);
        }
    }
    void Circle(Vec2 c, float r, Color col, int segments = 28) {
        Ellipse(c, {r, r}, col, col, segments);
    }
    void CircleGradient(Vec2 c, float r, Color inner, Color outer) {
        Ellipse(c, {r, r}, inner, outer);
    }

    // A band between two radii from angle a0 to a1 (radians); colours run along the band and
    // the width along it follows `thickness` (0..1 from start to end).
    void Arc(Vec2 c, float r0, float r1, float a0, float a1, Color from, Color to,
             const std::function<float(float)>& thickness = {}, int segments = 24) {
        for (int i = 0; i < segments; ++i) {
            float t0 = float(i) / float(segments), t1 = float(i + 1) / float(segments);
            // With no function the band keeps its full width. The scale moves both edges about the
            // middle radius: radii 0.2 and 0.25 give mid 0.225 and half 0.025, so scale 0 closes
            // the band to a point at 0.225 and scale 1 gives the full 0.05.
            float s0 = thickness ? thickness(t0) : 1, s1 = thickness ? thickness(t1) : 1;
            // Angles may run downwards, as in EffectSlash from 2.3 to -0.5; the band covers the
            // same area, but its triangles then wind the other way.
            float b0 = a0 + (a1 - a0) * t0, b1 = a0 + (a1 - a0) * t1;
            float mid = (r0 + r1) / 2, half = (r1 - r0) / 2;
            Vec2 d0{std::cos(b0), std::sin(b0)}, d1{std::cos(b1), std::sin(b1)};
            Vec2 in0 = c + d0 * (mid - half * s0), out0 = c + d0 * (mid + half * s0);
            Vec2 in1 = c + d1 * (mid - half * s1), out1 = c + d1 * (mid + half * s1);
            Color c0 = Color::Lerp(from, to, t0), c1 = Color::Lerp(from, to, t1);
            Triangle(in0, out0, out1, c0, c0, c1);
            Triangle(in0, out1, in1, c0, c1, c1);
        }
    }
    void Ring(Vec2 c, float r0, float r1, Color col, int segments = 32) {
        Arc(c, r0, r1, 0, 2 * kPi, col, col, {}, segments);
    }

    void Rect(Vec2 lo, Vec2 hi, Color top, Color bottom) {
        // Colours go by corner height: both lower corners take bottom and both upper ones top, in
        // both triangles, so the gradient runs on across the diagonal.
        Triangle(lo, {hi.x, lo.y}, hi, bottom, bottom, top);
        Triangle(lo, hi, {lo.x, hi.y}, bottom, top, top);
    }
    void Rect(Vec2 lo, Vec2 hi, Color col) { Rect(lo, hi, col, col); }

    void RoundRect(Vec2 c, Vec2 size, float radius, Color top, Color bottom) {
        auto outline = shapes::RoundedRectOutline(size, radius, 6);
        for (Vec2& p : outline) p += c;
        ConvexGradient(outline, top, bottom);
    }
    // A rounded rectangle with a darker rim and a light band along its top: a button's body.
    void Plate(Vec2 c, Vec2 size, float radius, Color body, float rim) {
        // Back to front: a dropped shadow, the rim, the body, the light band. Adding rim * 2 to
        // the size and rim to the radius widens each side by the same rim, corners included. The
        // band reaches from 0.04 to 0.4 of the height above the centre (0.22 minus and plus half
        // of 0.36), so it stays inside the body's upper half.
        RoundRect(c + Vec2{0, -rim * 0.6f}, size + Vec2{rim * 2, rim * 2}, radius + rim,
                  Shade(body, 0.35f), Shade(body, 0.3f));
        RoundRect(c, size + Vec2{rim * 2, rim * 2}, radius + rim, Shade(body, 0.45f),
                  Shade(body, 0.4f));
        RoundRect(c, size, radius, Shade(body, 1.15f), Shade(body, 0.8f));
        RoundRect(c + Vec2{0, size.y * 0.22f}, {size.x - radius * 1.2f, size.y * 0.36f},
                  radius * 0.7f, WithAlpha(Color::White(), 0.28f),
                  WithAlpha(Color::White(), 0.06f));
    }

    void Line(Vec2 a, Vec2 b, float width, Color col) {
        Vec2 d = (b - a).Normalized();
        // n is the direction turned a quarter turn and cut to half the width, so the strip lies
        // evenly on both sides of a-b. Its ends are square and stop at a and b.
        Vec2 n{-d.y * width / 2, d.x * width / 2};
        Triangle(a + n, a - n, b - n, col);
        Triangle(a + n, b - n, b + n, col);
    }
    void Polyline(const std::vector<Vec2>& pts, float width, Color col) {
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            Line(pts[i], pts[i + 1], width, col);
            // A disc at the end of each piece fills the notch at a bend and rounds the last end;
            // the very first end stays square. Pieces and discs overlap, so a see-through colour
            // would be laid down twice there; the callers pass solid ones.
            Circle(pts[i + 1], width / 2, col, 8);
        }
    }

private:
    std::vector<Vertex>& out_;
};

// --- The stages: 5 x 4.2 world units, side by side, drawn behind the units. ---------------

constexpr Vec2 kStageSize{5.0f, 4.2f};

// The rim is a full-size plate and the ground a smaller one laid over it, 0.06 in on each side.
// Raising the ground by 0.02 leaves 0.08 of rim at the bottom and 0.04 at the top.
void StageGround(Painter& p, Color top, Color bottom, Color rim) {
    const Vec2 h = kStageSize / 2;
    p.RoundRect({0, 0}, kStageSize, 0.18f, Shade(rim, 0.8f), Shade(rim, 0.6f));
    p.RoundRect({0, 0.02f}, kStageSize - Vec2{0.12f, 0.12f}, 0.14f, top, bottom);
    // A soft lighter middle where the battle happens.
    p.Ellipse({0, 0}, {h.x * 0.8f, h.y * 0.75f}, WithAlpha(Color::White(), 0.10f),
              WithAlpha(Color::White(), 0.0f), 40);
}

// at is the foot of the trunk, and the offsets and radii scale with s. The highest leaf circle
// ends at 0.26 + 0.16 = 0.42 times s above the foot, and callers have to leave that much room.
void Tree(Painter& p, Vec2 at, float s) {
    p.Ellipse(at + Vec2{0.03f, -0.02f} * s, Vec2{0.2f, 0.07f} * s, Hex(0x1d3b14, 0.5f),
              Hex(0x1d3b14, 0.0f));
    p.Rect(at + Vec2{-0.03f, 0} * s, at + Vec2{0.03f, 0.16f} * s, Hex(0x7a4a24), Hex(0x5a3418));
    p.Circle(at + Vec2{0, 0.26f} * s, 0.16f * s, Hex(0x1f5d1f));
    p.Circle(at + Vec2{-0.09f, 0.2f} * s, 0.11f * s, Hex(0x236b22));
    p.Circle(at + Vec2{0.09f, 0.21f} * s, 0.11f * s, Hex(0x236b22));
    p.Circle(at + Vec2{-0.03f, 0.3f} * s, 0.1f * s, Hex(0x3c8f2e));
    p.Circle(at + Vec2{-0.06f, 0.34f} * s, 0.04f * s, Hex(0x6cc24a, 0.8f), 12);
}

// Scatters n points over the stage; `border` keeps them in the outer band only.
template <typename Fn>
void ScatterOnStage(uint32_t seed, int n, float border, Fn fn) {
    // Each call has a generator of its own, so changing one layer's count or seed leaves the other
    // layers where they were. Within a layer fn shares the generator: one more draw inside fn
    // moves the points after it.
    Scatter r{seed};
    const Vec2 h = kStageSize / 2 - Vec2{0.18f, 0.18f};
    for (int i = 0; i < n; ++i) {
        Vec2 at{r.Range(-h.x, h.x), r.Range(-h.y, h.y)};
        // A point is moved when it lies inside the band on both axes, towards the closer edge and
        // keeping its side. With border 0.35 and h (2.32, 1.92), (-1.8, 0.5) is 0.52 from the x
        // edge and 1.42 from the y edge, so x becomes something from -2.32 to -1.97 and y stays.
        if (border > 0 && std::fabs(at.x) < h.x - border && std::fabs(at.y) < h.y - border) {
            // Push into the nearest band.
            if (h.x - std::fabs(at.x) < h.y - std::fabs(at.y))
                at.x = std::copysign(h.x - r.Range(0, border), at.x);
            else
                at.y = std::copysign(h.y - r.Range(0, border), at.y);
        }
        fn(at, r);
    }
}

void StageForest(SpriteArt& art) {
    art.size = kStageSize;
    Painter p(art);
    StageGround(p, Hex(0x79c257), Hex(0x58a33d), Hex(0x3d6e2a));
    ScatterOnStage(7, 110, 0, [&](Vec2 at, Scatter& r) {
        Color c = r.Next() < 0.5f ? Hex(0x4a8f32) : Hex(0x8fd166);
        float s = r.Range(0.04f, 0.07f);
        p.Triangle(at + Vec2{-s, 0}, at + Vec2{-s * 0.3f, s * 1.6f}, at, c);
        p.Triangle(at + Vec2{-s * 0.2f, 0}, at + Vec2{s * 0.3f, s * 1.9f}, at + Vec2{s * 0.4f, 0},
                   c);
    });
    ScatterOnStage(11, 26, 0, [&](Vec2 at, Scatter& r) {
        Color petal = r.Next() < 0.5f ? Hex(0xfff3a8) : Hex(0xf4a3c8);
        for (int k = 0; k < 4; ++k) {
            float a = kPi / 2 * float(k);
            p.Circle(at + Vec2{std::cos(a), std::sin(a)} * 0.025f, 0.022f, petal, 8);
        }
        p.Circle(at, 0.018f, Hex(0xf2b12c), 8);
    });
    // A worn dirt path across the middle.
    p.Ellipse({0, -0.1f}, {1.6f, 0.5f}, Hex(0xb8a06a, 0.35f), Hex(0xb8a06a, 0.0f), 40);
    ScatterOnStage(5, 16, 0.35f, [&](Vec2 at, Scatter& r) {
        // The tallest tree rises 0.42 * 1.2 = 0.504 above its foot; with the foot at 2.1 - 0.55 =
        // 1.55 at most, its top ends at 2.054, below the stage's edge at 2.1.
        at.y = std::fmin(at.y, kStageSize.y / 2 - 0.55f);  // the crown stays on the stage
        Tree(p, at, r.Range(0.8f, 1.2f));
    });
}

void Grave(Painter& p, Vec2 at, float s) {
    p.Ellipse(at + Vec2{0, -0.01f}, Vec2{0.12f, 0.04f} * s, Hex(0x202024, 0.5f), Hex(0x202024, 0));
    const Color stone = Hex(0x9a9aa6), dark = Hex(0x55555f);
    // A dark slab and cap go first, then a slightly smaller pair in lighter stone, so the dark
    // edge reads as an outline; the cross is laid on last. at is the middle of the grave's foot.
    p.Rect(at + Vec2{-0.085f, 0} * s, at + Vec2{0.085f, 0.17f} * s, Shade(dark, 1.1f), dark);
    p.Circle(at + Vec2{0, 0.17f} * s, 0.085f * s, dark);
    p.Rect(at + Vec2{-0.07f, 0.01f} * s, at + Vec2{0.07f, 0.17f} * s, stone, Shade(stone, 0.85f));
    p.Circle(at + Vec2{0, 0.17f} * s, 0.07f * s, stone);
    p.Rect(at + Vec2{-0.012f, 0.08f} * s, at + Vec2{0.012f, 0.2f} * s, dark);
    p.Rect(at + Vec2{-0.04f, 0.15f} * s, at + Vec2{0.04f, 0.172f} * s, dark);
}

void StageCrypt(SpriteArt& art) {
    art.size = kStageSize;
    Painter p(art);
    StageGround(p, Hex(0x8a8a94), Hex(0x6e6e7a), Hex(0x3a3a44));
    // Flagstones in staggered rows.
    Scatter r{3};
    const Vec2 h = kStageSize / 2 - Vec2{0.12f, 0.12f};
    const float tileW = 0.42f, tileH = 0.3f;
    // Rows go up from the lower edge until 2 * h.y = 3.96 is covered: 14 rows of 0.3, the last
    // starting at 3.9 and cut by the clamp to 0.06, or 0.036 between its gaps. Odd rows begin half
    // a tile, 0.21, further left, so the joints do not line up.
    for (int row = 0; float(row) * tileH < 2 * h.y; ++row) {
        float y0 = -h.y + float(row) * tileH;
        float shift = row % 2 ? tileW / 2 : 0;
        for (float x0 = -h.x - shift; x0 < h.x; x0 += tileW) {
            float lx = std::fmax(x0, -h.x) + 0.012f, hx = std::fmin(x0 + tileW, h.x) - 0.012f;
            float ly = y0 + 0.012f, hy = std::fmin(y0 + tileH, h.y) - 0.012f;
            // Clipping at the sides can leave less than the two gaps of 0.012, which would turn
            // the rectangle inside out. The skip comes before the draw for k, so a dropped tile
            // uses up no random number.
            if (hx <= lx || hy <= ly) continue;
            float k = r.Range(0.9f, 1.08f);
            p.Rect({lx, ly}, {hx, hy}, Shade(Hex(0x9797a2), k), Shade(Hex(0x82828e), k));
        }
    }
    // Cracks and moss.
    for (int i = 0; i < 9; ++i) {
        // Cracks go on with the generator the tiles used, so a change to the number of tiles moves
        // them too.
        Vec2 a{r.Range(-h.x, h.x), r.Range(-h.y, h.y)};
        std::vector<Vec2> crack{a};
        for (int k = 0; k < 3; ++k)
            crack.push_back(crack.back() + Vec2{r.Range(-0.12f, 0.12f), r.Range(-0.12f, 0.12f)});
        p.Polyline(crack, 0.015f, Hex(0x4a4a54));
    }
    ScatterOnStage(17, 14, 0, [&](Vec2 at, Scatter& s) {
        p.Ellipse(at, {s.Range(0.05f, 0.12f), s.Range(0.03f, 0.06f)}, Hex(0x5f7a4a, 0.55f),
                  Hex(0x5f7a4a, 0.0f), 16);
    });
    ScatterOnStage(23, 14, 0.32f, [&](Vec2 at, Scatter& s) { Grave(p, at, s.Range(0.9f, 1.3f)); });
}

void Lava(Painter& p, Vec2 at, Vec2 r) {
    p.Ellipse(at, r * 1.35f, Hex(0xff7a1a, 0.45f), Hex(0xff5a00, 0.0f), 32);
    p.Ellipse(at, r, Hex(0xffd24a), Hex(0xe8440c), 32);
    p.Ellipse(at + Vec2{-r.x * 0.25f, r.y * 0.2f}, r * 0.35f, Hex(0xfff6c0, 0.9f),
              Hex(0xffd24a, 0.0f), 20);
}

void StageWastes(SpriteArt& art) {
    art.size = kStageSize;
    Painter p(art);
    StageGround(p, Hex(0xa8553a), Hex(0x7f3b28), Hex(0x4a1f16));
    Scatter r{29};
    const Vec2 h = kStageSize / 2 - Vec2{0.15f, 0.15f};
    // Cracked earth: branching dark lines.
    for (int i = 0; i < 16; ++i) {
        Vec2 a{r.Range(-h.x, h.x), r.Range(-h.y, h.y)};
        std::vector<Vec2> crack{a};
        for (int k = 0; k < 4; ++k) {
            Vec2 next = crack.back() + Vec2{r.Range(-0.2f, 0.2f), r.Range(-0.2f, 0.2f)};
            // Holding each point inside h lets a long crack run along the edge and not off the
            // ground. h is 0.15 inside the stage, which leaves room for the unclamped side branch
            // below: at most 0.12 further out, plus half its width of 0.014.
            next.x = std::fmax(-h.x, std::fmin(h.x, next.x));
            next.y = std::fmax(-h.y, std::fmin(h.y, next.y));
            crack.push_back(next);
        }
        p.Polyline(crack, 0.022f, Hex(0x4e1f14));
        p.Polyline({crack[1], crack[1] + Vec2{r.Range(-0.12f, 0.12f), r.Range(-0.12f, 0.12f)}},
                   0.014f, Hex(0x5a2618));
    }
    ScatterOnStage(31, 18, 0, [&](Vec2 at, Scatter& s) {
        float k = s.Range(0.03f, 0.07f);
        p.Ellipse(at + Vec2{0, -k * 0.4f}, {k * 1.2f, k * 0.5f}, Hex(0x2a100a, 0.5f),
                  Hex(0x2a100a, 0), 12);
        p.Ellipse(at, {k, k * 0.75f}, Hex(0x8a5a48), Hex(0x5e3a2e), 12);
    });
    // The places are fixed and just the sizes are random. The largest halo still fits: 0.18 * 1.35
    // = 0.243 above the pool at y 1.85 ends at 2.093, and the stage at 2.1.
    const Vec2 pools[] = {
        {-1.75f, 1.65f}, {1.7f, -1.6f}, {1.8f, 1.55f}, {-1.8f, -1.7f}, {0.1f, 1.85f}};
    for (Vec2 at : pools) Lava(p, at, {r.Range(0.2f, 0.3f), r.Range(0.12f, 0.18f)});
}

// --- The orcs' gate: the camp left of the first stage, 3 x 4.2, its gate at the left. -------

constexpr Vec2 kGateSize{3.0f, 4.2f};

void Gate(SpriteArt& art, Color top, Color bottom, Color rim, Color stone, Color glow) {
    art.size = kGateSize;
    Painter p(art);
    const Vec2 h = kGateSize / 2;
    p.RoundRect({0, 0}, kGateSize, 0.18f, Shade(rim, 0.8f), Shade(rim, 0.6f));
    p.RoundRect({0, 0.02f}, kGateSize - Vec2{0.12f, 0.12f}, 0.14f, top, bottom);
    // Trampled earth from the gate towards the field.
    p.Ellipse({0.1f, -0.05f}, {1.3f, 1.1f}, Hex(0x8a6a3a, 0.45f), Hex(0x8a6a3a, 0.0f), 40);
    Scatter r{41};
    for (int i = 0; i < 40; ++i) {
        const Vec2 at{r.Range(-h.x + 0.2f, h.x - 0.2f), r.Range(-h.y + 0.2f, h.y - 0.2f)};
        p.Ellipse(at, {r.Range(0.02f, 0.05f), r.Range(0.01f, 0.03f)}, Shade(bottom, 0.8f),
                  Shade(bottom, 0.8f), 8);
    }
    // The gate: two towers and a dark glowing arch on the left edge, war banners on top.
    const float gx = -h.x + 0.45f;
    p.Ellipse({gx + 0.1f, -0.05f}, {0.55f, 1.5f}, Hex(0x000000, 0.35f), Hex(0x000000, 0), 32);
    for (float y : {-1.1f, 1.1f}) {
        p.RoundRect({gx, y}, {0.55f, 0.7f}, 0.08f, Shade(stone, 1.1f), Shade(stone, 0.75f));
        p.Rect({gx - 0.3f, y + 0.3f}, {gx + 0.3f, y + 0.42f}, Shade(stone, 0.6f));
        p.Line({gx, y + 0.42f}, {gx, y + 0.95f}, 0.04f, Hex(0x3a2412));
        p.Convex({{gx, y + 0.95f}, {gx + 0.38f, y + 0.85f}, {gx, y + 0.7f}}, Hex(0xc8321e));
    }
    p.Ellipse({gx, 0}, {0.42f, 0.85f}, Shade(stone, 0.5f), Shade(stone, 0.5f), 32);
    p.Ellipse({gx, 0}, {0.32f, 0.72f}, glow, Hex(0x120a06), 32);
    p.Ellipse({gx + 0.05f, 0}, {0.14f, 0.4f}, WithAlpha(Color::White(), 0.35f),
              WithAlpha(Color::White(), 0.0f), 20);
    for (int i = 0; i < 12; ++i) {
        const float y = -h.y + 0.3f + float(i) * 0.32f;
        // y runs up from -1.8 in steps of 0.32, and heights level with the gate are passed over:
        // of the twelve, -1.8 and 1.72 are drawn, one stone at each end.
        if (std::fabs(y) < 1.5f) continue;
        p.Circle({gx + 0.9f, y}, 0.05f, Shade(stone, 0.7f), 10);
    }
}

// --- The wilds beyond the field's ends: 5 x 4.2 tiles that join edge to edge. -----------

void Wilds(SpriteArt& art, Color top, Color bottom, int kind) {
    art.size = kStageSize;
    Painter p(art);
    const Vec2 h = kStageSize / 2;
    // A plain rectangle to the very edge, without the rim and round corners of a stage, so the
    // ground of two tiles side by side shows no seam.
    p.Rect(-h, h, top, bottom);
    Scatter r{uint32_t(53 + kind)};
    for (int i = 0; i < 60; ++i) {
        const Vec2 at{r.Range(-h.x + 0.1f, h.x - 0.1f), r.Range(-h.y + 0.05f, h.y - 0.05f)};
        p.Ellipse(at, {r.Range(0.04f, 0.1f), r.Range(0.02f, 0.05f)}, Shade(bottom, 0.8f),
                  Shade(bottom, 0.8f), 8);
    }
    for (int i = 0; i < 22; ++i) {
        // The margins hold the largest piece, scale 1.4: a tree's crown rises 0.42 * 1.4 = 0.588
        // over a foot at 2.1 - 0.7 = 1.4 at most, and its shadow reaches 0.23 * 1.4 = 0.322
        // sideways, within 0.35.
        Vec2 at{r.Range(-h.x + 0.35f, h.x - 0.35f), r.Range(-h.y + 0.15f, h.y - 0.7f)};
        const float k = r.Range(0.9f, 1.4f);
        if (kind == 0)
            Tree(p, at, k);
        else if (kind == 1)
            Grave(p, at, k);
        else
            p.Ellipse(at, Vec2{0.14f, 0.09f} * k, Hex(0x6a4032), Hex(0x4a2a20), 12);
    }
}

// --- Little pieces of the battle: bars, sparks. ----------------------------------------

void Bar(SpriteArt& art) {
    Painter p(art);
    // White, so that a tint shows as its own colour, and exactly one unit wide and high, so a
    // scale is directly the bar's size.
    p.Rect({-0.5f, -0.5f}, {0.5f, 0.5f}, Color::White());
}

void Spark(SpriteArt& art) {
    Painter p(art);
    const Color hot = Hex(0xfff3b0), edge = Hex(0xff9a2a, 0.0f);
    for (int i = 0; i < 8; ++i) {
        // Eight rays 45 degrees apart, turned by 0.2 so that none is level; even ones are 0.15
        // long, which just reaches half the sprite's 0.3, odd ones 0.09. Each fades to alpha 0 at
        // its tip.
        const float a = kPi / 4 * float(i) + 0.2f, len = i % 2 ? 0.09f : 0.15f;
        const Vec2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
        p.Triangle(n * 0.025f, d * len, n * -0.025f, hot, edge, hot);
    }
    p.Circle({0, 0}, 0.04f, Color::White(), 12);
}

// --- Fences (the gate in front of the portal): 4 x 1. ------------------------------------

// Fences are one unit high and as long as asked, with as many posts as fit.
int Posts(const SpriteArt& art, float spacing) {
    // Rounded to the nearest whole number, and at least two however short the fence: length 4 at
    // spacing 0.45 is 8.89, so 9 posts.
    return std::max(2, int(std::lround(art.size.x / spacing)));
}

void FenceForest(SpriteArt& art) {
    Painter p(art);
    const float hx = art.size.x / 2;
    const Color wood = Hex(0x9a6232), dark = Hex(0x4e2e14);
    for (float y : {0.05f, 0.3f}) {
        p.Rect({-hx, y - 0.07f}, {hx, y + 0.07f}, dark);
        p.Rect({-hx, y - 0.05f}, {hx, y + 0.05f}, Shade(wood, 1.1f), Shade(wood, 0.85f));
    }
    const int posts = Posts(art, 0.45f);
    for (int i = 0; i < posts; ++i) {
        // The length is split into equal shares with a post in the middle of each, so the end
        // posts stand in from the ends: 9 on length 4 are 0.444 apart, the first at -2 + 0.222 =
        // -1.778.
        float x = -hx + art.size.x * (float(i) + 0.5f) / float(posts);
        std::vector<Vec2> post{{x - 0.11f, -0.5f},
                               {x + 0.11f, -0.5f},
                               {x + 0.11f, 0.3f},
                               {x, 0.5f},
                               {x - 0.11f, 0.3f}};
        p.Convex({{x - 0.13f, -0.5f},
                  {x + 0.13f, -0.5f},
                  {x + 0.13f, 0.31f},
                  {x, 0.52f},
                  {x - 0.13f, 0.31f}},
                 dark);
        p.ConvexGradient(post, Shade(wood, 1.2f), Shade(wood, 0.8f));
        p.Line({x - 0.04f, -0.3f}, {x - 0.04f, 0.2f}, 0.02f, Shade(wood, 0.7f));
    }
}

void FenceCrypt(SpriteArt& art) {
    Painter p(art);
    const float hx = art.size.x / 2;
    const Color iron = Hex(0x3a3a48), hi = Hex(0x6a6a80);
    p.Rect({-hx, -0.5f}, {hx, -0.32f}, Hex(0x8a8a94), Hex(0x5a5a66));
    p.Rect({-hx, 0.12f}, {hx, 0.2f}, iron);
    p.Rect({-hx, -0.3f}, {hx, -0.22f}, iron);
    // At length 4 this is 16.67, so 17 bars. They are drawn after the rails and cross in front of
    // them, while the end pillars come last and cover the rail ends.
    const int bars = Posts(art, 0.24f);
    for (int i = 0; i < bars; ++i) {
        float x = -hx + art.size.x * (float(i) + 0.5f) / float(bars);
        p.Rect({x - 0.025f, -0.32f}, {x + 0.025f, 0.36f}, hi, iron);
        p.Triangle({x - 0.06f, 0.34f}, {x + 0.06f, 0.34f}, {x, 0.5f}, hi, hi, Hex(0x9a9ab0));
    }
    for (float x : {-hx + 0.12f, hx - 0.12f})
        p.Rect({x - 0.12f, -0.5f}, {x + 0.12f, 0.45f}, Hex(0x7a7a86), Hex(0x50505c));
}

void FenceWastes(SpriteArt& art) {
    Painter p(art);
    const float hx = art.size.x / 2;
    Scatter r{41};
    p.Rect({-hx, -0.5f}, {hx, -0.25f}, Hex(0x5a2a1c), Hex(0x3a160e));
    const int spikes = Posts(art, 0.34f);
    for (int i = 0; i < spikes; ++i) {
        float x = -hx + art.size.x * (float(i) + 0.5f) / float(spikes);
        // The seed is the same for each length, so a longer fence begins with the same run of
        // heights.
        float top = r.Range(0.25f, 0.5f);
        Color bone = Hex(0xe8dcc0), shadow = Hex(0x8a7a60);
        p.Convex({{x - 0.13f, -0.3f}, {x + 0.13f, -0.3f}, {x + 0.02f, top}}, Hex(0x2a100a));
        p.Triangle({x - 0.1f, -0.3f}, {x + 0.1f, -0.3f}, {x + 0.01f, top - 0.05f}, shadow, bone,
                   Shade(bone, 1.1f));
    }
    // Nine points across the whole length, even ones at -0.29 and odd ones at -0.2, so on a longer
    // fence the zigzag stretches and does not gain teeth.
    std::vector<Vec2> glow;
    for (int i = 0; i <= 8; ++i)
        glow.push_back({-hx + art.size.x * float(i) / 8, i % 2 ? -0.2f : -0.29f});
    p.Polyline(glow, 0.035f, Hex(0xff8a2a));
}

// --- Portals: 2 x 2.6, a stone arch, dark when closed, swirling when open. ---------------

struct PortalStyle {
    Color stone, glowInner, glowOuter;
};

void Portal(SpriteArt& art, const PortalStyle& s, bool open) {
    art.size = {2, 2.6f};
    Painter p(art);
    const Vec2 centre{0, 0.08f};
    // The opening's radii. The stone ring reaches 0.24 further, to 0.92 and 1.16, which are the
    // radii of the lighter ellipse under it, so a change here has to be made there too.
    const Vec2 inner{0.68f, 0.92f};
    p.Ellipse({0, -1.18f}, {0.95f, 0.14f}, Hex(0x000000, 0.45f), Hex(0x000000, 0.0f), 32);
    // The arch: a thick ring of stones around an oval opening.
    p.Ellipse(centre, {0.98f, 1.22f}, Shade(s.stone, 0.45f), Shade(s.stone, 0.45f), 40);
    p.Ellipse(centre, {0.92f, 1.16f}, Shade(s.stone, 1.1f), Shade(s.stone, 0.8f), 40);
    const int stones = 14;
    for (int i = 0; i < stones; ++i) {
        float a0 = 2 * kPi * float(i) / float(stones) + 0.03f;
        float a1 = 2 * kPi * float(i + 1) / float(stones) - 0.03f;
        // A point on the ring at angle a, with k from 0 at the opening to 1 at the outer edge.
        // Stones use 0.1 to 0.9 and stop 0.03 radians short of each boundary, and the ellipse
        // beneath shows through as mortar.
        auto at = [&](float a, float k) {
            return centre +
                   Vec2{std::cos(a) * (inner.x + 0.24f * k), std::sin(a) * (inner.y + 0.24f * k)};
        };
        Color c = Shade(s.stone, i % 2 ? 1.0f : 1.18f);
        p.Convex({at(a0, 0.1f), at(a0, 0.9f), at(a1, 0.9f), at(a1, 0.1f)}, c);
    }
    if (open) {
        p.Ellipse(centre, inner, s.glowInner, s.glowOuter, 40);
        for (int k = 0; k < 3; ++k) {
            // Three streaks with outer radii 0.25, 0.42 and 0.59, all inside the opening's 0.68.
            // Each begins 0.7 radians further on and sweeps 4.2, fading in from alpha 0, while the
            // sine narrows it to a point at both ends.
            float r = 0.25f + 0.17f * float(k);
            float a0 = 0.7f * float(k);
            p.Arc(centre, r * 0.8f, r, a0, a0 + 4.2f, WithAlpha(Color::White(), 0.0f),
                  WithAlpha(Color::White(), 0.55f), [](float t) { return std::sin(t * kPi); });
        }
        p.Circle(centre, 0.16f, WithAlpha(Color::White(), 0.85f));
        p.Ring(centre, inner.x * 0.98f, inner.x * 1.02f, WithAlpha(s.glowInner, 0.9f));
    } else {
        p.Ellipse(centre, inner, Hex(0x151020), Hex(0x2a2238), 40);
        p.Arc(centre, 0.3f, 0.36f, 0.3f, 3.6f, WithAlpha(s.glowOuter, 0.0f),
              WithAlpha(s.glowOuter, 0.35f), [](float t) { return std::sin(t * kPi); });
    }
    // Steps at the foot.
    p.RoundRect({0, -1.05f}, {1.7f, 0.22f}, 0.06f, Shade(s.stone, 0.9f), Shade(s.stone, 0.6f));
}

// --- Effects. -----------------------------------------------------------------------------

void EffectSlash(SpriteArt& art) {
    art.size = {0.3f, 0.3f};
    Painter p(art);
    // A crescent swung from upper right to lower left, thickest in the middle.
    auto swell = [](float t) { return std::pow(std::fmax(0.0f, std::sin(t * kPi)), 0.8f); };
    p.Arc({0.04f, -0.02f}, 0.09f, 0.15f, 2.3f, -0.5f, WithAlpha(Hex(0xbfe4ff), 0.0f),
          WithAlpha(Hex(0xbfe4ff), 0.6f), swell, 20);
    p.Arc({0.04f, -0.02f}, 0.11f, 0.14f, 2.2f, -0.4f, WithAlpha(Color::White(), 0.2f),
          Color::White(), swell, 20);
}

// --- Interface pieces. ----------------------------------------------------------------

void Button(SpriteArt& art, Color body) {
    Painter p(art);
    const Vec2 s = art.size;
    // A corner is at most 0.3 of the short side, so it cannot swallow a small button; at short
    // side 1 that is 0.3, and the cap of 0.22 wins.
    const float radius = std::fmin(0.22f, std::fmin(s.x, s.y) * 0.3f);
    // The margins leave room for the plate's rim and shadow: at height 1 the body is 0.8 high, and
    // with a rim of 0.07 and a drop of 0.042 the whole spans -0.492 to 0.49.
    p.Plate({0, 0.02f}, s - Vec2{0.16f, 0.2f}, radius, body, 0.07f);
}

// A round button with a symbol on it.
void RoundButton(SpriteArt& art, Color body, const std::function<void(Painter&)>& symbol) {
    Painter p(art);
    p.Circle({0, -0.04f}, 0.48f, Shade(body, 0.3f));
    p.Circle({0, 0}, 0.48f, Shade(body, 0.45f));
    p.CircleGradient({0, 0}, 0.42f, Shade(body, 1.2f), Shade(body, 0.8f));
    p.Ellipse({0, 0.18f}, {0.28f, 0.14f}, WithAlpha(Color::White(), 0.3f),
              WithAlpha(Color::White(), 0.05f), 20);
    // The symbol comes last, over the shine, and draws in the button's own coordinates: the middle
    // at the origin, a face of radius 0.42 around it.
    symbol(p);
}

// Framed panels keep their frame width and corner radius at any shape (art made per aspect).
void FramedPanel(SpriteArt& art, Color frameTop, Color frameBottom, Color fillTop, Color fillBottom,
                 float frame, float radius) {
    Painter p(art);
    const Vec2 s = art.size;
    radius = std::fmin(radius, std::fmin(s.x, s.y) * 0.3f);
    p.RoundRect({0, -0.03f}, s - Vec2{0, 0.03f}, radius, Hex(0x000000, 0.3f), Hex(0x000000, 0.3f));
    p.RoundRect({0, 0.015f}, s - Vec2{0.03f, 0.03f}, radius, frameTop, frameBottom);
    // The fill shrinks by the frame on each side, and its corner radius by the same amount, so the
    // frame is as thick round a corner as along a side; the floor of 0.02 keeps the radius
    // positive when the frame is wider than the corner. For Panel at short side 1: 0.2 - 0.1 =
    // 0.1.
    p.RoundRect({0, 0.015f}, s - Vec2{0.03f + 2 * frame, 0.03f + 2 * frame},
                std::fmax(radius - frame, 0.02f), fillTop, fillBottom);
}

void Panel(SpriteArt& art) {
    FramedPanel(art, Hex(0xe0b070), Hex(0xb07a3e), Hex(0xfbecd0), Hex(0xf0d8ae), 0.1f, 0.2f);
}

void PanelDark(SpriteArt& art) {
    FramedPanel(art, Hex(0x6a5a8a, 0.95f), Hex(0x4a3a6a, 0.95f), Hex(0x2a2040, 0.88f),
                Hex(0x1a1428, 0.88f), 0.05f, 0.2f);
}

void PanelRow(SpriteArt& art) {
    FramedPanel(art, Hex(0xc89a5a), Hex(0xa07040), Hex(0xfff4dc), Hex(0xf4e0bc), 0.05f, 0.18f);
}

void GroundPanel(SpriteArt& art) {
    // The earth under the barracks: a thin grass lip over speckled soil.
    Painter p(art);
    const Vec2 h = art.size / 2;
    const float lip = 0.05f;
    p.Rect({-h.x, -h.y}, {h.x, h.y - lip}, Hex(0x6a4428), Hex(0x3e2614));
    Scatter r{53};
    // 40 specks a square unit, so a wide panel is as densely speckled as a square one: 1 x 1 gets
    // 40, 3 x 1 gets 120.
    for (int i = 0; i < int(art.size.x * art.size.y * 40); ++i) {
        Vec2 at{r.Range(-h.x, h.x), r.Range(-h.y, h.y - 0.1f)};
        p.Ellipse(at, {r.Range(0.01f, 0.025f), r.Range(0.006f, 0.015f)}, Hex(0x8a6040, 0.7f),
                  Hex(0x8a6040, 0.2f), 8);
    }
    p.Rect({-h.x, h.y - lip}, {h.x, h.y}, Hex(0x7ac257), Hex(0x4a8a32));
    for (float x = -h.x; x < h.x; x += 0.04f)
        p.Triangle({x, h.y - lip}, {x + 0.04f, h.y - lip}, {x + 0.02f, h.y - lip - 0.025f},
                   Hex(0x4a8a32));
}

void Window(SpriteArt& art) {
    Painter p(art);
    const Vec2 s = art.size;
    // This opens a painter of its own on the same sprite, and it must run before the title band,
    // which is laid over the frame.
    FramedPanel(art, Hex(0x6a4a9a), Hex(0x3e2a66), Hex(0xfbf0dc), Hex(0xeedcbc), 0.12f, 0.26f);
    // The title band: a fixed share of the short side, so a tall window keeps room below it.
    const float top = s.y / 2 - 0.1f;
    p.RoundRect({0, top - 0.13f}, {s.x * 0.8f, 0.26f}, 0.12f, Hex(0xffcf4a), Hex(0xe8962a));
    p.RoundRect({0, top - 0.065f}, {s.x * 0.74f, 0.08f}, 0.04f, WithAlpha(Color::White(), 0.35f),
                WithAlpha(Color::White(), 0.1f));
}

void Coin(SpriteArt& art) {
    Painter p(art);
    p.Circle({0.02f, -0.03f}, 0.48f, Hex(0x8a5a0a));
    p.CircleGradient({0, 0}, 0.47f, Hex(0xffe58a), Hex(0xe09a1a));
    p.Ring({0, 0}, 0.33f, 0.38f, Hex(0xc27a10));
    p.CircleGradient({0, 0}, 0.33f, Hex(0xffd75a), Hex(0xf0b020));
    // A stamped star.
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
        // Starting at pi / 2 puts a point straight up; radii 0.21 and 0.09 in turn over ten
        // corners, 36 degrees apart, give five points. The outline dents inwards, so it goes
        // through Polygon.
        float a = kPi / 2 + kPi * float(i) / 5;
        float r = i % 2 ? 0.09f : 0.21f;
        star.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    p.Polygon(star, Hex(0xc98a14));
    p.Arc({0, 0}, 0.4f, 0.44f, 1.9f, 2.9f, WithAlpha(Color::White(), 0.0f),
          WithAlpha(Color::White(), 0.8f), [](float t) { return std::sin(t * kPi); });
}

// An icon calls this before its symbol, because the discs cover whatever is already there. The
// darker one sits 0.03 lower and peeks out as a bottom edge.
void IconBack(Painter& p, Color c) {
    p.Circle({0, -0.03f}, 0.48f, Shade(c, 0.4f));
    p.CircleGradient({0, 0}, 0.47f, Shade(c, 1.25f), Shade(c, 0.85f));
}

void IconDamage(SpriteArt& art) {
    Painter p(art);
    IconBack(p, Hex(0xd8452f));
    // A sword, point up and to the right.
    auto r = [](Vec2 v) {
        // The sword is laid out upright and turned 45 degrees clockwise here, so its numbers stay
        // readable: the tip (0, 0.36) lands at (0.255, 0.255).
        const float c = std::cos(-kPi / 4), s = std::sin(-kPi / 4);
        return Vec2{v.x * c - v.y * s, v.x * s + v.y * c};
    };
    std::vector<Vec2> blade{r({-0.06f, -0.12f}), r({0.06f, -0.12f}), r({0.06f, 0.26f}),
                            r({0, 0.36f}), r({-0.06f, 0.26f})};
    p.ConvexGradient(blade, Hex(0xffffff), Hex(0xb8c4d0));
    p.Convex({r({-0.17f, -0.17f}), r({0.17f, -0.17f}), r({0.17f, -0.11f}), r({-0.17f, -0.11f})},
             Hex(0xf2b12c));
    p.Convex({r({-0.035f, -0.34f}), r({0.035f, -0.34f}), r({0.035f, -0.17f}), r({-0.035f, -0.17f})},
             Hex(0x6a3a1a));
    p.Circle(r({0, -0.36f}), 0.05f, Hex(0xf2b12c), 12);
}

void IconHp(SpriteArt& art) {
    Painter p(art);
    IconBack(p, Hex(0x3fa34d));
    const Color red = Hex(0xff4a5a), dark = Hex(0xb8182a);
    p.Circle({-0.12f, 0.06f}, 0.15f, red);
    p.Circle({0.12f, 0.06f}, 0.15f, red);
    // The wedge closes the heart: its upper corners at 0.265 all but meet the circles' widest
    // points at 0.12 + 0.15 = 0.27.
    p.Triangle({-0.265f, 0.0f}, {0.265f, 0.0f}, {0, -0.3f}, red, red, dark);
    p.Circle({-0.14f, 0.1f}, 0.05f, WithAlpha(Color::White(), 0.7f), 12);
}

void IconSpeed(SpriteArt& art) {
    Painter p(art);
    IconBack(p, Hex(0x2f7fd8));
    p.Polygon({{0.08f, 0.36f},
               {-0.2f, -0.02f},
               {-0.01f, -0.02f},
               {-0.1f, -0.36f},
               {0.2f, 0.06f},
               {0.01f, 0.06f}},
              Hex(0xffe04a));
}

void IconLoot(SpriteArt& art) {
    Painter p(art);
    IconBack(p, Hex(0x8a5ad0));
    const Color bag = Hex(0xc8884a), dark = Hex(0x7a4a20);
    p.Ellipse({0, -0.08f}, {0.26f, 0.24f}, Shade(bag, 1.2f), dark, 24);
    p.Convex({{-0.1f, 0.12f}, {0.1f, 0.12f}, {0.16f, 0.28f}, {-0.16f, 0.28f}}, bag);
    p.Rect({-0.12f, 0.1f}, {0.12f, 0.15f}, dark);
    p.Circle({0, -0.1f}, 0.1f, Hex(0xffd75a), 16);
    p.Circle({0, -0.1f}, 0.06f, Hex(0xe09a1a), 12);
}

void IconSpawnRate(SpriteArt& art) {
    Painter p(art);
    IconBack(p, Hex(0xe8902a));
    p.Circle({0, 0}, 0.3f, Hex(0x5a3a14));
    p.CircleGradient({0, 0}, 0.26f, Hex(0xffffff), Hex(0xe8e0d0));
    for (int i = 0; i < 12; ++i) {
        float a = 2 * kPi * float(i) / 12;
        Vec2 d{std::cos(a), std::sin(a)};
        // Each third tick, at the quarter hours, is twice as thick; ticks end at 0.24, inside the
        // face of 0.26.
        p.Line(d * 0.2f, d * 0.24f, i % 3 ? 0.015f : 0.03f, Hex(0x5a3a14));
    }
    p.Line({0, 0}, {0, 0.17f}, 0.04f, Hex(0x3a2a14));
    p.Line({0, 0}, {0.13f, -0.06f}, 0.035f, Hex(0xd8452f));
    p.Circle({0, 0}, 0.035f, Hex(0x3a2a14), 12);
}

// A hut with the unit's weapon on a shield above the door.
void Barrack(SpriteArt& art, Color banner, const std::function<void(Painter&)>& emblem) {
    art.size = {1.6f, 1.6f};
    Painter p(art);
    p.Ellipse({0, -0.66f}, {0.72f, 0.12f}, Hex(0x000000, 0.4f), Hex(0x000000, 0.0f), 28);
    p.RoundRect({0, -0.6f}, {1.36f, 0.16f}, 0.05f, Hex(0x8a8a94), Hex(0x5a5a66));
    p.Rect({-0.58f, -0.54f}, {0.58f, 0.16f}, Hex(0xb47a44), Hex(0x8a5a2e));
    for (int i = 0; i < 6; ++i) {
        float x = -0.58f + 0.2f * float(i) + 0.1f;
        p.Line({x, -0.52f}, {x, 0.14f}, 0.012f, Hex(0x6a4220));
    }
    // Roof.
    p.Convex({{-0.76f, 0.12f}, {0.76f, 0.12f}, {0, 0.72f}}, Hex(0x5a2a1a));
    p.Convex({{-0.68f, 0.16f}, {0.68f, 0.16f}, {0, 0.64f}}, banner);
    p.Convex({{-0.5f, 0.2f}, {0.0f, 0.2f}, {0, 0.6f}}, Shade(banner, 1.2f));
    // Door.
    p.Rect({-0.16f, -0.54f}, {0.16f, -0.2f}, Hex(0x3a2210));
    p.Circle({0, -0.2f}, 0.16f, Hex(0x3a2210), 16);
    // Shield with the emblem.
    p.Circle({0, 0.3f}, 0.22f, Hex(0x3a2210));
    p.CircleGradient({0, 0.3f}, 0.19f, Hex(0xfff0d0), Hex(0xe0c89a));
    // The emblem is painted last, over the shield, in the hut's coordinates: its middle is the
    // shield's (0, 0.3), not the origin.
    emblem(p);
}

void BarrackWarrior(SpriteArt& art) {
    Barrack(art, Hex(0xc83a2a), [](Painter& p) {
        p.Line({-0.1f, 0.18f}, {0.1f, 0.42f}, 0.035f, Hex(0x6a3a1a));
        p.Line({0.1f, 0.18f}, {-0.1f, 0.42f}, 0.035f, Hex(0x6a3a1a));
        p.Convex({{0.06f, 0.36f}, {0.16f, 0.46f}, {0.18f, 0.36f}, {0.12f, 0.3f}}, Hex(0x9aa4b0));
        p.Convex({{-0.06f, 0.36f}, {-0.16f, 0.46f}, {-0.18f, 0.36f}, {-0.12f, 0.3f}},
                 Hex(0x9aa4b0));
    });
}

void BarrackArcher(SpriteArt& art) {
    Barrack(art, Hex(0x3a9a3a), [](Painter& p) {
        p.Arc({-0.04f, 0.3f}, 0.12f, 0.15f, -1.2f, 1.2f, Hex(0x7a4a20), Hex(0x7a4a20));
        p.Line({0.01f, 0.16f}, {0.01f, 0.44f}, 0.01f, Hex(0x3a2a14));
        p.Line({-0.12f, 0.3f}, {0.14f, 0.3f}, 0.018f, Hex(0x5a3a14));
        p.Triangle({0.14f, 0.33f}, {0.14f, 0.27f}, {0.19f, 0.3f}, Hex(0x9aa4b0));
    });
}

void BarrackBrute(SpriteArt& art) {
    Barrack(art, Hex(0x7a4ab0), [](Painter& p) {
        p.Line({-0.1f, 0.16f}, {0.06f, 0.38f}, 0.04f, Hex(0x6a3a1a));
        p.Circle({0.08f, 0.4f}, 0.08f, Hex(0x8a5a2e), 16);
        for (int i = 0; i < 5; ++i) {
            float a = 2 * kPi * float(i) / 5;
            Vec2 c{0.08f, 0.4f}, d{std::cos(a), std::sin(a)};
            // {-d.y, d.x} is the spike's direction turned a quarter turn, which makes its foot
            // 0.06 wide. The spike runs from the head's middle to 0.12, so 0.04 of it reaches past
            // the head's radius of 0.08.
            p.Triangle(c + Vec2{-d.y, d.x} * 0.03f, c - Vec2{-d.y, d.x} * 0.03f, c + d * 0.12f,
                       Hex(0xd0d0d8));
        }
    });
}

void MakePlaceholder(SpriteArt& art) {
    Painter p(art);
    const Color magenta{1, 0, 1, 1}, black{0, 0, 0, 1};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            p.Rect({-0.5f + 0.25f * float(x), -0.5f + 0.25f * float(y)},
                   {-0.25f + 0.25f * float(x), -0.25f + 0.25f * float(y)},
                   (x + y) % 2 ? black : magenta);
}

void Gear(Painter& p, Color c) {
    std::vector<Vec2> teeth;
    for (int i = 0; i < 32; ++i) {
        float a = 2 * kPi * float(i) / 32;
        // Halving i keeps two corners in a row at the same radius, so teeth and gaps have flat
        // ends: 0 and 1 at 0.3, 2 and 3 at 0.22, and so on. 32 corners at four a tooth make eight
        // teeth.
        float r = (i / 2) % 2 ? 0.22f : 0.3f;
        teeth.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    p.Polygon(teeth, c);
    p.Circle({0, 0}, 0.1f, Shade(c, 0.4f), 16);
}

void IconSettings(SpriteArt& art) {
    RoundButton(art, Hex(0x6a7a8a), [](Painter& p) { Gear(p, Hex(0xeef2f6)); });
}

void IconAds(SpriteArt& art) {
    Painter p(art);
    p.RoundRect({0, -0.02f}, {0.9f, 0.66f}, 0.1f, Hex(0x2a1a0a), Hex(0x2a1a0a));
    p.RoundRect({0, 0}, {0.86f, 0.62f}, 0.09f, Hex(0xffd24a), Hex(0xf09a1a));
    p.Triangle({-0.1f, 0.16f}, {-0.1f, -0.16f}, {0.18f, 0}, Color::White());
    p.Convex({{-0.1f, 0.34f}, {0.1f, 0.34f}, {0.2f, 0.46f}, {-0.2f, 0.46f}}, Hex(0x2a1a0a));
}

// A soft golden halo, brightest in a ring near its edge: what to tap next shines through it.
void Glow(SpriteArt& art) {
    Painter p(art);
    // Rings whose colour runs from the inside out.
    auto ring = [&p](float r0, float r1, Color in, Color out) {
        constexpr int kSegments = 40;
        for (int i = 0; i < kSegments; ++i) {
            const float a = 2 * kPi * float(i) / kSegments, b = 2 * kPi * float(i + 1) / kSegments;
            const Vec2 da{std::cos(a), std::sin(a)}, db{std::cos(b), std::sin(b)};
            // Painter::Arc blends along the band, while here the colour has to change across it,
            // so the corners are set by hand: r0 takes in, r1 takes out.
            p.Triangle(da * r0, da * r1, db * r1, in, out, out);
            p.Triangle(da * r0, db * r1, db * r0, in, out, in);
        }
    };
    // Both rings have the same colour at radius 0.4, so no seam shows at the peak; inside 0.3
    // nothing is drawn, which leaves the thing beneath clear.
    ring(0.3f, 0.4f, Hex(0xffe07a, 0.0f), Hex(0xffe07a, 0.95f));
    ring(0.4f, 0.5f, Hex(0xffe07a, 0.95f), Hex(0xffb02a, 0.0f));
}

// A red disc with a light rim, for a mark on a button: something there is worth a look.
void Badge(SpriteArt& art) {
    Painter p(art);
    p.Circle({0, -0.03f}, 0.48f, Hex(0x000000, 0.35f), 24);
    p.Circle({0, 0}, 0.47f, Hex(0xfff4e0), 24);
    p.CircleGradient({0, 0}, 0.38f, Hex(0xf0503a), Hex(0xb8281a));
}

// A round marker of the stage bar, white to be tinted.
void Pip(SpriteArt& art) {
    Painter p(art);
    p.Circle({0, 0}, 0.5f, Hex(0x000000, 0.55f), 24);
    p.Circle({0, 0}, 0.4f, Color::White(), 24);
    p.Circle({-0.1f, 0.12f}, 0.14f, WithAlpha(Color::White(), 0.6f), 12);
}

// The boss stage's marker: a horned skull on a red disc.
void IconBoss(SpriteArt& art) {
    Painter p(art);
    p.Circle({0, 0}, 0.5f, Hex(0x2a0a0a), 28);
    p.CircleGradient({0, 0}, 0.44f, Hex(0xd8321e), Hex(0x8a1a10));
    const Color bone = Hex(0xf4ecd8), dark = Hex(0x2a0a0a);
    // Horns go before the skull: their roots lie about 0.2 from its middle, within its radius of
    // 0.22, and the skull hides the joins.
    p.Convex({{-0.2f, 0.12f}, {-0.38f, 0.36f}, {-0.12f, 0.22f}}, bone);
    p.Convex({{0.2f, 0.12f}, {0.38f, 0.36f}, {0.12f, 0.22f}}, bone);
    p.Circle({0, 0.06f}, 0.22f, bone, 20);
    p.Rect({-0.12f, -0.24f}, {0.12f, -0.06f}, bone);
    p.Circle({-0.09f, 0.05f}, 0.065f, dark, 12);
    p.Circle({0.09f, 0.05f}, 0.065f, dark, 12);
    p.Rect({-0.02f, -0.24f}, {0.02f, -0.12f}, dark);
}

// A player's picture for the leaderboard: an orc's face on a coloured disc, with a hat or
// a mark to tell the pictures apart at a glance.
enum class AvatarMark { None, Helmet, Horns, Crown };

void Avatar(SpriteArt& art, Color back, Color skin, AvatarMark mark) {
    Painter p(art);
    p.Circle({0, -0.02f}, 0.5f, Shade(back, 0.4f));
    p.CircleGradient({0, 0}, 0.48f, Shade(back, 1.25f), Shade(back, 0.8f));
    // Ears, brow and mouth take a darker form of the skin and not a fixed colour, so they match
    // whatever skin is passed in.
    const Color dark = Shade(skin, 0.55f), tusk = Hex(0xfff4dc);
    // Ears, head, brow and jaw.
    p.Convex({{-0.26f, 0.04f}, {-0.42f, 0.16f}, {-0.26f, -0.08f}}, dark);
    p.Convex({{0.26f, 0.04f}, {0.42f, 0.16f}, {0.26f, -0.08f}}, dark);
    p.Ellipse({0, -0.02f}, {0.28f, 0.3f}, Shade(skin, 1.15f), skin, 28);
    p.Rect({-0.2f, 0.07f}, {0.2f, 0.11f}, dark);
    p.Circle({-0.1f, 0.02f}, 0.045f, Color::White(), 12);
    p.Circle({0.1f, 0.02f}, 0.045f, Color::White(), 12);
    p.Circle({-0.1f, 0.015f}, 0.022f, Hex(0x1a1008), 10);
    p.Circle({0.1f, 0.015f}, 0.022f, Hex(0x1a1008), 10);
    p.Ellipse({0, -0.16f}, {0.13f, 0.05f}, dark, dark, 16);
    p.Triangle({-0.1f, -0.15f}, {-0.06f, -0.15f}, {-0.08f, -0.06f}, tusk);
    p.Triangle({0.06f, -0.15f}, {0.1f, -0.15f}, {0.08f, -0.06f}, tusk);
    switch (mark) {
        case AvatarMark::Helmet:
            // With an inner radius of 0 the band becomes a half disc over the head, and the two
            // greys run from its right end to its left.
            p.Arc({0, 0.1f}, 0.0f, 0.3f, 0, kPi, Hex(0xb8c4d0), Hex(0x7a8694), {}, 16);
            p.Rect({-0.3f, 0.08f}, {0.3f, 0.13f}, Hex(0x5a6470));
            break;
        case AvatarMark::Horns:
            p.Convex({{-0.2f, 0.2f}, {-0.34f, 0.42f}, {-0.12f, 0.26f}}, tusk);
            p.Convex({{0.2f, 0.2f}, {0.34f, 0.42f}, {0.12f, 0.26f}}, tusk);
            break;
        case AvatarMark::Crown:
            p.Polygon({{-0.2f, 0.2f},
                       {0.2f, 0.2f},
                       {0.24f, 0.42f},
                       {0.1f, 0.3f},
                       {0, 0.44f},
                       {-0.1f, 0.3f},
                       {-0.24f, 0.42f}},
                      Hex(0xffd24a));
            break;
        case AvatarMark::None:
            break;
    }
}

const SpriteArt& Built(std::string key, const std::function<void(SpriteArt&)>& make, Vec2 size) {
    // Main thread only, like all drawing; the cache lives as long as the process.
    static std::map<std::string, std::unique_ptr<SpriteArt>, std::less<>> cache;
    // A key already there returns its first result and ignores make and size, so whatever changes
    // the picture has to be in the key.
    if (auto it = cache.find(key); it != cache.end()) return *it->second;
    auto art = std::make_unique<SpriteArt>();
    // The size goes in before make runs, because fences, panels and buttons read it to lay
    // themselves out.
    art->size = size;
    make(*art);
    // Each sprite has its own allocation and is not removed again, so a returned reference stays
    // good while the map grows.
    return *cache.emplace(std::move(key), std::move(art)).first->second;
}

struct Entry {
    Vec2 size;    // natural size (height 1 for the sliced ones)
    bool sliced;  // made again for each shape asked for, so corners and frames stay true
    std::function<void(SpriteArt&)> make;
};

PortalStyle kForestPortal{Hex(0x7a9a6a), Hex(0xc8ffb0), Hex(0x2aa05a)};
PortalStyle kCryptPortal{Hex(0x8a8aa0), Hex(0xe0c0ff), Hex(0x6a2ab0)};
PortalStyle kWastesPortal{Hex(0x8a5040), Hex(0xffe0a0), Hex(0xd8400a)};

const std::map<std::string, Entry, std::less<>>& Entries() {
    const Vec2 icon{1, 1};
    // Built once, at the first call, and constant afterwards, so pointers to its entries stay
    // good. std::less<> lets a string_view be looked up without making a string.
    static const std::map<std::string, Entry, std::less<>> entries = {
        {"stage_forest", {kStageSize, false, StageForest}},
        {"stage_crypt", {kStageSize, false, StageCrypt}},
        {"stage_wastes", {kStageSize, false, StageWastes}},
        {"fence_forest", {{4, 1}, true, FenceForest}},
        {"fence_crypt", {{4, 1}, true, FenceCrypt}},
        {"fence_wastes", {{4, 1}, true, FenceWastes}},
        {"portal_forest",
         {{2, 2.6f}, false, [](SpriteArt& a) { Portal(a, kForestPortal, false); }}},
        {"portal_forest_open",
         {{2, 2.6f}, false, [](SpriteArt& a) { Portal(a, kForestPortal, true); }}},
        {"portal_crypt", {{2, 2.6f}, false, [](SpriteArt& a) { Portal(a, kCryptPortal, false); }}},
        {"portal_crypt_open",
         {{2, 2.6f}, false, [](SpriteArt& a) { Portal(a, kCryptPortal, true); }}},
        {"portal_wastes",
         {{2, 2.6f}, false, [](SpriteArt& a) { Portal(a, kWastesPortal, false); }}},
        {"portal_wastes_open",
         {{2, 2.6f}, false, [](SpriteArt& a) { Portal(a, kWastesPortal, true); }}},
        {"effect_slash", {{0.3f, 0.3f}, false, EffectSlash}},
        {"gate_forest",
         {kGateSize, false,
          [](SpriteArt& a) {
              Gate(a, Hex(0x8fae5a), Hex(0x6f8e3e), Hex(0x3d6e2a), Hex(0x7a6a58), Hex(0xff7a2a));
          }}},
        {"gate_crypt",
         {kGateSize, false,
          [](SpriteArt& a) {
              Gate(a, Hex(0x8a8478), Hex(0x6e685e), Hex(0x3a3a44), Hex(0x6a6a7a), Hex(0xff7a2a));
          }}},
        {"gate_wastes",
         {kGateSize, false,
          [](SpriteArt& a) {
              Gate(a, Hex(0xa8704a), Hex(0x805034), Hex(0x4a1f16), Hex(0x6a4a3a), Hex(0xffb02a));
          }}},
        {"wilds_forest",
         {kStageSize, false, [](SpriteArt& a) { Wilds(a, Hex(0x4f8a3a), Hex(0x3f7a2e), 0); }}},
        {"wilds_crypt",
         {kStageSize, false, [](SpriteArt& a) { Wilds(a, Hex(0x5a5a66), Hex(0x4a4a56), 1); }}},
        {"wilds_wastes",
         {kStageSize, false, [](SpriteArt& a) { Wilds(a, Hex(0x7a3a28), Hex(0x5e2a1c), 2); }}},
        {"bar", {{1, 1}, false, Bar}},
        {"spark", {{0.3f, 0.3f}, false, Spark}},
        {"pip", {icon, false, [](SpriteArt& a) { Pip(a); }}},
        {"glow", {icon, false, Glow}},
        {"badge", {icon, false, Badge}},
        {"icon_boss", {icon, false, [](SpriteArt& a) { IconBoss(a); }}},
        {"button", {{3, 1}, true, [](SpriteArt& a) { Button(a, Hex(0x3a8ae0)); }}},
        {"button_green", {{3, 1}, true, [](SpriteArt& a) { Button(a, Hex(0x4ab84a)); }}},
        {"button_close",
         {icon, false,
          [](SpriteArt& a) {
              RoundButton(a, Hex(0xd8452f), [](Painter& p) {
                  p.Line({-0.16f, -0.16f}, {0.16f, 0.16f}, 0.1f, Color::White());
                  p.Line({-0.16f, 0.16f}, {0.16f, -0.16f}, 0.1f, Color::White());
              });
          }}},
        {"button_upgrades",
         {icon, false,
          [](SpriteArt& a) {
              RoundButton(a, Hex(0x4ab84a), [](Painter& p) {
                  p.Convex({{-0.24f, 0.02f}, {0, 0.28f}, {0.24f, 0.02f}}, Color::White());
                  p.Rect({-0.1f, -0.26f}, {0.1f, 0.04f}, Color::White());
              });
          }}},
        {"button_leaderboard",
         {icon, false,
          [](SpriteArt& a) {
              RoundButton(a, Hex(0x8a5ad0), [](Painter& p) {
                  const Color gold = Hex(0xffd24a), dark = Hex(0xc98a14);
                  p.Ellipse({0, 0.1f}, {0.2f, 0.16f}, gold, gold, 20);
                  p.Rect({-0.2f, 0.1f}, {0.2f, 0.24f}, gold);
                  p.Ring({-0.2f, 0.12f}, 0.05f, 0.08f, dark, 12);
                  p.Ring({0.2f, 0.12f}, 0.05f, 0.08f, dark, 12);
                  p.Rect({-0.04f, -0.14f}, {0.04f, -0.02f}, dark);
                  p.Rect({-0.14f, -0.26f}, {0.14f, -0.14f}, gold, dark);
              });
          }}},
        {"panel", {{1, 1}, true, Panel}},
        {"panel_dark", {{1, 1}, true, PanelDark}},
        {"panel_row", {{1, 1}, true, PanelRow}},
        {"ground_panel", {{1, 1}, true, GroundPanel}},
        {"window", {{1, 1}, true, Window}},
        {"coin", {icon, false, Coin}},
        {"icon_damage", {icon, false, IconDamage}},
        {"icon_hp", {icon, false, IconHp}},
        {"icon_speed", {icon, false, IconSpeed}},
        {"icon_loot", {icon, false, IconLoot}},
        {"icon_spawnRate", {icon, false, IconSpawnRate}},
        {"icon_settings", {icon, false, IconSettings}},
        {"icon_ads", {icon, false, IconAds}},
        {"barrack_warrior", {{1.6f, 1.6f}, false, BarrackWarrior}},
        {"barrack_archer", {{1.6f, 1.6f}, false, BarrackArcher}},
        {"barrack_brute", {{1.6f, 1.6f}, false, BarrackBrute}},
        {"button_locked", {{3, 1}, true, [](SpriteArt& a) { Button(a, Hex(0x9a968e)); }}},
        {"button_done", {{3, 1}, true, [](SpriteArt& a) { Button(a, Hex(0xe0a93a)); }}},
        {"avatar_1",
         {icon, false,
          [](SpriteArt& a) { Avatar(a, Hex(0xd8452f), Hex(0x6aa84a), AvatarMark::Helmet); }}},
        {"avatar_2",
         {icon, false,
          [](SpriteArt& a) { Avatar(a, Hex(0x2f7fd8), Hex(0x8a9a3a), AvatarMark::Horns); }}},
        {"avatar_3",
         {icon, false,
          [](SpriteArt& a) { Avatar(a, Hex(0x3fa34d), Hex(0x4a9a8a), AvatarMark::None); }}},
        // A player whose own picture is not there (yet): a grey face.
        {"avatar_guest",
         {icon, false,
          [](SpriteArt& a) { Avatar(a, Hex(0x8e8a84), Hex(0xb4b0a8), AvatarMark::None); }}},
        {"avatar_player",
         {icon, false,
          [](SpriteArt& a) { Avatar(a, Hex(0x8a5ad0), Hex(0x5ab84a), AvatarMark::Crown); }}},
    };
    return entries;
}

const Entry* Find(std::string_view name) {
    const auto& entries = Entries();
    auto it = entries.find(name);
    if (it != entries.end()) return &it->second;
    static std::set<std::string, std::less<>> reported;
    // emplace tells whether the name is new, so a sprite asked for in each frame is reported once.
    if (reported.emplace(name).second)
        Log::Info("No art for the sprite '" + std::string(name) + "': drawn as a placeholder.");
    return nullptr;
}

}  // namespace

const SpriteArt& ShapeArt::Placeholder() {
    static const SpriteArt art = [] {
        SpriteArt a;
        MakePlaceholder(a);
        return a;
    }();
    return art;
}

const SpriteArt& ShapeArt::Get(std::string_view name) {
    const Entry* e = Find(name);
    // The bare name is the key here, so art at its natural size is kept apart from the shaped
    // variants, whose keys carry an '@'.
    return e ? Built(std::string(name), e->make, e->size) : Placeholder();
}

const SpriteArt& ShapeArt::Get(std::string_view name, Vec2 shape) {
    const Entry* e = Find(name);
    if (!e) return Placeholder();
    // The comparisons are negated so that NaN, as well as a zero or negative side, falls back to
    // the natural size; this also keeps zero out of the division below.
    if (!e->sliced || !(shape.x > 0) || !(shape.y > 0))
        return Built(std::string(name), e->make, e->size);
    // Shapes are rounded to a hundredth of the aspect (and at most 1:20) so a resized
    // window makes a handful of variants, not one a frame.
    const float aspect = std::clamp(std::round(shape.x / shape.y * 100) / 100, 0.05f, 20.0f);
    // The short side is one unit, so frames look alike in a tall rect and a wide one.
    const Vec2 size = aspect >= 1 ? Vec2{aspect, 1} : Vec2{1, 1 / aspect};
    char key[32];
    // Two decimals tell the rounded aspects apart, so different shapes do not share a key; the
    // longest, '@20.00', fits easily.
    std::snprintf(key, sizeof key, "@%.2f", double(aspect));
    return Built(std::string(name) + key, e->make, size);
}

bool ShapeArt::Has(std::string_view name) {
    // Asks the table directly and not through Find, so testing for a name leaves nothing in the
    // log.
    return Entries().count(name) > 0;
}

std::vector<std::string> ShapeArt::Names() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : Entries()) names.push_back(name);
    return names;
}

const SpriteArt::Mesh& SpriteArt::Indexed() const {
    // The mesh is made at the first call and kept, so the triangles must be finished by then;
    // later ones would not show up in it.
    if (mesh_) return *mesh_;
    auto mesh = std::make_shared<Mesh>();
    // Corners are the same when position and colour are, to the bit.
    struct Key {
        // Comparing bits and not floats keeps equality and hash in step: 0.0 and -0.0 count as two
        // corners, and a NaN equals its own copy.
        uint32_t bits[6];
        bool operator==(const Key& o) const { return std::memcmp(bits, o.bits, sizeof bits) == 0; }
    };
    struct Hash {
        size_t operator()(const Key& k) const {
            size_t h = 1469598103934665603ull;
            for (uint32_t b : k.bits) h = (h ^ b) * 1099511628211ull;
            return h;
        }
    };
    std::unordered_map<Key, uint16_t, Hash> seen;
    mesh->indices.reserve(triangles.size());
    for (const Vertex& v : triangles) {
        Key key;
        const float parts[6] = {v.position.x, v.position.y, v.color.r,
                                v.color.g,    v.color.b,    v.color.a};
        std::memcpy(key.bits, parts, sizeof parts);
        // The index offered is the place the corner will take if it is new; for a known corner
        // try_emplace leaves the old one. Past 65535 the cast would wrap, but the check below
        // returns before that index is used.
        auto [it, added] = seen.try_emplace(key, uint16_t(mesh->points.size()));
        if (added) {
            // 65536 corners still fit, as indices 0 to 65535; one more gives up. The empty mesh is
            // stored too, so later calls return at once.
            if (mesh->points.size() >= 65536) {
                mesh_ = std::make_shared<Mesh>();  // too many corners: left to the triangles
                return *mesh_;
            }
            mesh->points.push_back(v.position);
            auto byte = [](float c) {
                // Clamped first, as converting a float outside the byte's range is undefined;
                // adding 0.5 rounds to the nearest: 0.5 gives 127.5 + 0.5 = 128.
                return uint8_t(std::min(1.0f, std::max(0.0f, c)) * 255.0f + 0.5f);
            };
            mesh->colors.push_back(
                {byte(v.color.r), byte(v.color.g), byte(v.color.b), byte(v.color.a)});
        }
        // One index for each entry of the list, so the triangles keep their number and their
        // drawing order.
        mesh->indices.push_back(it->second);
    }
    mesh_ = std::move(mesh);
    return *mesh_;
}

}  // namespace engine
