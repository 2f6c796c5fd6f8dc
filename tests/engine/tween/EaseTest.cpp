/*
 * Checks Evaluate against a table of ease, progress and expected result, with each row running as
 * a test of its own.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

using engine::Ease;
using engine::Evaluate;

namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, MapsProgressToEasedProgress) {
    const EaseCase& c = GetParam();
    EXPECT_FLOAT_EQ(Evaluate(c.ease, c.t), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    EaseTable, EaseTest,
    ::testing::Values(
        // Ends are exact for every ease, so a tween lands on its target.
        EaseCase{Ease::Linear, 0, 0}, EaseCase{Ease::Linear, 0.5f, 0.5f},
        EaseCase{Ease::Linear, 1, 1}, EaseCase{Ease::OutQuad, 0, 0},
        EaseCase{Ease::OutQuad, 0.25f, 0.4375f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
        EaseCase{Ease::OutQuad, 1, 1}, EaseCase{Ease::InOutQuad, 0, 0},
        EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::InOutQuad, 0.5f, 0.5f},
        EaseCase{Ease::InOutQuad, 0.75f, 0.875f}, EaseCase{Ease::InOutQuad, 1, 1},
        // Default is OutQuad.
        EaseCase{Ease::Default, 0, 0}, EaseCase{Ease::Default, 0.5f, 0.75f},
        EaseCase{Ease::Default, 1, 1},
        // Progress outside [0, 1] is clamped rather than overshooting.
        EaseCase{Ease::OutQuad, -0.5f, 0}, EaseCase{Ease::OutQuad, 1.5f, 1},
        EaseCase{Ease::InOutQuad, 2, 1}));

}  // namespace
