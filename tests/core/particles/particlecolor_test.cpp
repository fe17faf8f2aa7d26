/*
 * Runs ParticleColor32 over a table of float colours with a separate alpha and compares the four
 * resulting byte channels with the expected ones.
 */
#include "core/particles/particlecolor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ParticleColor, ChannelsClampNaNAndScaleAlpha) {
    float const nan = std::nanf("");
    // Fractions are cut off, not rounded: alpha 0.5 * 0.5 * 255 = 63.75 gives 63. NaN gives 0 in a
    // colour channel and in either alpha.
    struct Case {
        float rgba[4];
        float alpha;
        unsigned r, g, b, a;
    } cases[] = {
        {{1, 1, 1, 1}, 0.5f, 255, 255, 255, 127},   {{1, 0.5f, 0, 1}, 1, 255, 127, 0, 255},
        {{1.2f, -0.1f, nan, 2}, 1, 255, 0, 0, 255}, {{0.2f, 0.4f, 0.6f, nan}, 1, 51, 102, 153, 0},
        {{1, 1, 1, 1}, nan, 255, 255, 255, 0},      {{1, 1, 1, 1}, 1.5f, 255, 255, 255, 255},
        {{1, 1, 1, 1}, -1, 255, 255, 255, 0},       {{1, 1, 1, 0.5f}, 0.5f, 255, 255, 255, 63},
    };
    for (auto const& c : cases) {
        TColor32 colour = ParticleColor32(c.rgba, c.alpha);
        EXPECT_EQ(c.r, colour.Red()) << c.rgba[0];
        EXPECT_EQ(c.g, colour.Green()) << c.rgba[1];
        EXPECT_EQ(c.b, colour.Blue()) << c.rgba[2];
        EXPECT_EQ(c.a, colour.Alpha()) << c.rgba[3] << " with " << c.alpha;
    }
}

}  // namespace
