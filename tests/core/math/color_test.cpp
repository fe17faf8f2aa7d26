#include "core/math/color.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/math/color32.h"

namespace {

TEST(Color32, FromFloatColourTable) {
    struct Case {
        TColor in;
        uint32_t want;
    } cases[] = {
        {TColor(1, 0.5f, 0, 1), 0xFFFF7F00u},   // truncated, not rounded
        {TColor(-0.2f, 1, 1, 1), 0xFF00FFFFu},  // below 0 clamps this channel only
        {TColor(0, 0, 1.2f, 0), 0x000000FFu},   // above 1 clamps this channel only
        {TColor(0.2f, 0.4f, 0.6f, 0.8f), 0xCC336699u}, {TColor(), 0x00000000u},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.want, TColor32(c.in).argb) << c.in.r << " " << c.in.g << " " << c.in.b << " " << c.in.a;
    }
}

TEST(Color32, PackingAndChannels) {
    TColor32 c(0x11, 0x22, 0x33, 0x44);
    EXPECT_EQ(0x44112233u, c.argb);
    EXPECT_EQ(0x11, c.Red());
    EXPECT_EQ(0x22, c.Green());
    EXPECT_EQ(0x33, c.Blue());
    EXPECT_EQ(0x44, c.Alpha());
    c.SetAlpha(0xFF);
    EXPECT_EQ(0xFF112233u, c.argb);
    EXPECT_EQ(0u, TColor32().argb);
    EXPECT_EQ(0x80FF0000u, TColor32(0x80FF0000u).argb);

    // In memory a pixel reads blue, green, red, alpha.
    unsigned char bytes[4];
    std::memcpy(bytes, &c, sizeof bytes);
    EXPECT_EQ(0x33, bytes[0]);
    EXPECT_EQ(0x22, bytes[1]);
    EXPECT_EQ(0x11, bytes[2]);
    EXPECT_EQ(0xFF, bytes[3]);
}

TEST(Color, InitDividesBy255) {
    TColor c;
    c.Init(255, 0, 0, 128);
    EXPECT_FLOAT_EQ(1.0f, c.r);
    EXPECT_FLOAT_EQ(0.0f, c.g);
    EXPECT_FLOAT_EQ(0.0f, c.b);
    EXPECT_NEAR(0.50196f, c.a, 1e-5f);
    // The round trip through a packed colour keeps whole channel values.
    c.Init(12, 34, 56, 78);
    TColor32 packed(c);
    EXPECT_EQ(12, packed.Red());
    EXPECT_EQ(78, packed.Alpha());
}

}  // namespace
