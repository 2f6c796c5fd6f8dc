/*
 * Checks the bulk vertex helpers against arithmetic written out one element at a time. One test
 * sweeps the element count and guards the slot after each output; the other pairs ordinary and
 * extreme channel values for the conversion from colour to bytes.
 */
#include "engine/render/VertexWriting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {
namespace {

using namespace vertex_writing;

// The lane-wise loops against the plain arithmetic, at every count around their lane widths
// (the leftovers take the plain path).
TEST(VertexWritingTest, LanesGiveWhatThePlainLoopsGive) {
    for (uint32_t n = 0; n <= 19; ++n) {
        // Each output has one extra slot holding a marker, so a write past n shows up. With n = 0
        // that slot is the whole vector and must stay as it was.
        std::vector<Vec2> in(n), out(n + 1, Vec2{-7, -7});
        std::vector<uint16_t> from(n), to(n + 1, 0xBEEF);
        std::vector<DrawColor> colours(n + 1, DrawColor{1, 2, 3, 4});
        for (uint32_t k = 0; k < n; ++k) {
            in[k] = {float(k) * 0.5f - 3, 2 - float(k)};
            from[k] = uint16_t(k * 3);
        }
        // The arguments are a 2x2 matrix by columns, then an offset. For k = 2 the input (-2, 0)
        // lands on x = -4 + 100 = 96 and y = 2 + 200 = 202.
        Place(in.data(), out.data(), n, 2, -1, 0.5f, 3, 100, 200);
        Offset(from.data(), to.data(), n, 65000);
        Repeat(DrawColor{9, 8, 7, 6}, colours.data(), n);
        for (uint32_t k = 0; k < n; ++k) {
            EXPECT_FLOAT_EQ(out[k].x, 2 * in[k].x + 0.5f * in[k].y + 100) << n << " " << k;
            EXPECT_FLOAT_EQ(out[k].y, -1 * in[k].x + 3 * in[k].y + 200) << n << " " << k;
            EXPECT_EQ(to[k], uint16_t(65000 + from[k])) << n << " " << k;  // wraps as uint16
            EXPECT_EQ(colours[k].r, 9);
            EXPECT_EQ(colours[k].a, 6);
        }
        // Nothing past the end is touched.
        EXPECT_EQ(out[n].x, -7);
        EXPECT_EQ(to[n], 0xBEEF);
        EXPECT_EQ(colours[n].r, 1);
    }
}

TEST(VertexWritingTest, ColourBytesClampLikeTheChannelConversion) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // ColorChannel takes a NaN as 0.
    const float values[] = {0, 1, 0.5f, 0.25f, 1.0f / 255, 0.999f, -0.5f, 2, nan, inf, -inf};
    for (float r : values)
        for (float a : values) {
            // Red takes r while green and alpha take a, so a NaN or infinity in one channel is
            // also seen not to disturb the others.
            const DrawColor bytes = ToBytes<DrawColor>(Lanes(Color{r, a, 0.75f, a}));
            EXPECT_EQ(bytes.r, ColorChannel(r)) << r;
            EXPECT_EQ(bytes.g, ColorChannel(a)) << a;
            EXPECT_EQ(bytes.b, ColorChannel(0.75f));
            EXPECT_EQ(bytes.a, ColorChannel(a)) << a;
        }
}

}  // namespace
}  // namespace engine
