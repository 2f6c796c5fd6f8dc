#pragma once

// The inner loops of a crowded frame: every corner of every skeleton goes through these, a few
// hundred thousand a frame. They work on a few lanes at a time through the compiler's vector
// types (GCC and Clang), with a plain loop for what is left over.
#include <cstdint>
#include <cstring>

#include "engine/core/Math.h"

namespace engine::vertex_writing {

using Float4 = float __attribute__((vector_size(16)));
using Uint16x8 = uint16_t __attribute__((vector_size(16)));
using Uint32x4 = uint32_t __attribute__((vector_size(16)));
using Int32x4 = int32_t __attribute__((vector_size(16)));

inline Float4 Lanes(const Color& c) {
    static_assert(sizeof(Color) == sizeof(Float4));
    Float4 v;
    std::memcpy(&v, &c, sizeof v);
    return v;
}

// The colour's channels as bytes, each clamped to 0..1 first (a NaN counts as 0); the same as
// ColorChannel on each, four at once.
template <typename Bytes>
inline Bytes ToBytes(Float4 v) {
    const Float4 zero{}, one{1, 1, 1, 1};
    v = Float4(Int32x4(v) & (v > zero));                                 // below 0 or NaN: 0
    v = Float4((Int32x4(v) & (v < one)) | (Int32x4(one) & ~(v < one)));  // above 1: 1
    const Int32x4 i = __builtin_convertvector(v * 255.0f + 0.5f, Int32x4);
    return {uint8_t(i[0]), uint8_t(i[1]), uint8_t(i[2]), uint8_t(i[3])};
}

// out[k] = (a x + c y + tx, b x + d y + ty) for each point (x, y) of `in`.
inline void Place(const Vec2* in, Vec2* out, uint32_t n, float a, float b, float c, float d,
                  float tx, float ty) {
    static_assert(sizeof(Vec2) == 2 * sizeof(float));
    const Float4 ab{a, b, a, b}, cd{c, d, c, d}, t{tx, ty, tx, ty};
    uint32_t k = 0;
    for (; k + 2 <= n; k += 2) {
        Float4 p;  // x0 y0 x1 y1
        std::memcpy(&p, in + k, sizeof p);
        const Float4 xs = __builtin_shufflevector(p, p, 0, 0, 2, 2);
        const Float4 ys = __builtin_shufflevector(p, p, 1, 1, 3, 3);
        const Float4 placed = xs * ab + ys * cd + t;
        std::memcpy(static_cast<void*>(out + k), &placed, sizeof placed);
    }
    for (; k < n; ++k) out[k] = {a * in[k].x + c * in[k].y + tx, b * in[k].x + d * in[k].y + ty};
}

// out[k] = base + in[k].
inline void Offset(const uint16_t* in, uint16_t* out, uint32_t n, uint16_t base) {
    const Uint16x8 add{base, base, base, base, base, base, base, base};
    uint32_t k = 0;
    for (; k + 8 <= n; k += 8) {
        Uint16x8 v;
        std::memcpy(&v, in + k, sizeof v);
        v += add;
        std::memcpy(out + k, &v, sizeof v);
    }
    for (; k < n; ++k) out[k] = uint16_t(base + in[k]);
}

// n copies of a 32-bit value (a colour).
template <typename T>
inline void Repeat(T value, T* out, uint32_t n) {
    static_assert(sizeof(T) == sizeof(uint32_t));
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const Uint32x4 four{bits, bits, bits, bits};
    uint32_t k = 0;
    for (; k + 4 <= n; k += 4) std::memcpy(out + k, &four, sizeof four);
    for (; k < n; ++k) out[k] = value;
}

}  // namespace engine::vertex_writing
