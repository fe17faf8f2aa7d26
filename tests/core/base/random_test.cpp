/*
 * Checks that TRandom draws the same numbers as the standard 32-bit Mersenne Twister, and that its
 * doubles, floats and ranges are derived correctly from those draws. Copying a generator copies
 * its state, so a copy can foretell the draws its source is about to use.
 */
#include "core/base/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>

namespace {

TEST(Random, SeedGivesTheReferenceSequence) {
    TRandom r;
    r.Seed(5489);
    uint32_t const reference[] = {3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u};
    for (uint32_t want : reference) EXPECT_EQ(want, r.Rand32());
    // Far beyond the first regeneration of the state, too.
    TRandom mine;
    mine.Seed(12345);
    std::mt19937 standard(12345);
    // The state is 624 words, so 2000 draws pass through several regenerations.
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(standard(), mine.Rand32()) << "draw " << i;
}

TEST(Random, SeedArrayGivesTheReferenceSequence) {
    unsigned long key[4] = {0x123, 0x234, 0x345, 0x456};
    TRandom r;
    r.SeedArray(key, 4);
    uint32_t const reference[] = {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u};
    for (uint32_t want : reference) EXPECT_EQ(want, r.Rand32());
}

TEST(Random, DefaultGeneratorIsTheSameOnEveryRun) {
    TRandom a, b;
    uint32_t first = a.Rand32();
    EXPECT_EQ(first, b.Rand32());
    // A default generator equals one seeded with these four words, so changing them changes every
    // unseeded sequence.
    unsigned long key[4] = {0xD4C4CF4Bul, 0x3E2019A7ul, 0xE6489797ul, 0x5746FCB5ul};
    TRandom keyed;
    keyed.SeedArray(key, 4);
    EXPECT_EQ(first, keyed.Rand32());
}

TEST(Random, DoubleAndFloatFollowTheirFormulas) {
    TRandom r;
    r.Seed(7);
    for (int i = 0; i < 100; ++i) {
        TRandom copy = r;
        // One double takes two draws: 27 bits and 26 bits, joined as a * 2^26 + b and divided by
        // 2^53.
        uint32_t a = copy.Rand32() >> 5;
        uint32_t b = copy.Rand32() >> 6;
        double d = r.RandDouble();
        EXPECT_DOUBLE_EQ((a * 67108864.0 + b) / 9007199254740992.0, d);
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 1.0);
    }
    for (int i = 0; i < 100; ++i) {
        TRandom copy = r;
        uint32_t draw = copy.Rand32();
        float f = r.RandFloat();
        EXPECT_FLOAT_EQ(static_cast<float>(draw * 2.3283063671497593e-10), f);
        EXPECT_LT(f, 1.0f);
    }
    // The largest possible draw still gives a float below 1.
    uint64_t bits = 0x3DEFFFFFF0000008ull;
    double scale;
    std::memcpy(&scale, &bits, sizeof scale);
    // The scale is slightly under 1/2^32. With exactly 1/2^32 this product would round up to 1.0f.
    EXPECT_LT(static_cast<float>(4294967295.0 * scale), 1.0f);
}

TEST(Random, RangeIncludesBothBounds) {
    TRandom r;
    r.Seed(99);
    bool seen[2] = {false, false};
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(3, r.RandRange(3, 3));
        int v = r.RandRange(0, 1);
        ASSERT_TRUE(v == 0 || v == 1);
        seen[v] = true;
        int w = r.RandRange(-5, 5);
        EXPECT_GE(w, -5);
        EXPECT_LE(w, 5);
        // This range has 2^32 values, a count that does not fit in 32 bits.
        r.RandRange(INT_MIN, INT_MAX);  // the widest range must not overflow
    }
    EXPECT_TRUE(seen[0]);
    EXPECT_TRUE(seen[1]);
}

}  // namespace
