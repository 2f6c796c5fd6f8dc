/*
 * Small value types for 2D geometry and colour, passed by copy, with a few scalar helpers. Vec2's
 * compound operators and Lerp are built on its plain operators, and its length functions all come
 * down to SqrLength. Whatever needs no square root is constexpr.
 */
#pragma once

#include <numbers>

#include <cmath>
#include <cstdint>

namespace engine {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kRadiansPerDegree = kPi / 180;

// The integer at or below v, for v well within the range of int32_t (grid cells, rows):
// cheaper than std::floor's care for every float.
constexpr int32_t FloorToInt(float v) {
    // The cast cuts toward zero, so only a negative fraction lands above v: -1.5 becomes -1 and is
    // lowered to -2, while -2.0 stays -2.
    const int32_t i = int32_t(v);
    return i - (float(i) > v ? 1 : 0);
}

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr Vec2& operator*=(float s) { return *this = *this * s; }
    // Exact comparison of both components, with no tolerance for rounding.
    constexpr bool operator==(const Vec2&) const = default;

    constexpr float Dot(Vec2 o) const { return x * o.x + y * o.y; }
    constexpr float SqrLength() const { return x * x + y * y; }
    float Length() const { return std::sqrt(SqrLength()); }
    Vec2 Normalized() const {
        float len = Length();
        // A length of 1e-12 or less, zero included, gives the zero vector, so the division never
        // meets a zero length.
        return len > 1e-12f ? *this / len : Vec2{};
    }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    // t is not clamped: 1.5 goes half the distance past b.
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr bool operator==(const Color&) const = default;
    static constexpr Color Lerp(Color p, Color q, float t) {
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
                p.a + (q.a - p.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
};

}  // namespace engine
