/*
 * Checks how a picture of fixed shape is fitted into a window and how points map between the two.
 * Set takes the content, window and drawable sizes in that order; the viewport is in drawable
 * pixels, while pointer positions are in window points.
 */
#include "sdl/letterbox.h"

#include <gtest/gtest.h>

namespace {

TEST(LetterboxTest, WindowOfTheContentSizeMapsOneToOne) {
    TLetterbox box;
    box.Set(1024, 768, 1024, 768, 1024, 768);
    EXPECT_EQ(0, box.ViewportX());
    EXPECT_EQ(0, box.ViewportY());
    EXPECT_EQ(1024, box.ViewportWidth());
    EXPECT_EQ(768, box.ViewportHeight());
    int x = 0;
    int y = 0;
    box.WindowToContent(512, 384, &x, &y);
    EXPECT_EQ(512, x);
    EXPECT_EQ(384, y);
    box.ContentToWindow(1023, 767, &x, &y);
    EXPECT_EQ(1023, x);
    EXPECT_EQ(767, y);
}

TEST(LetterboxTest, WideScreenGetsBarsLeftAndRight) {
    TLetterbox box;
    // The height limits the scale: 1080 / 768 = 1.40625, so the width is 1024 * 1.40625 = 1440 and
    // each bar is (1920 - 1440) / 2 = 240.
    box.Set(1024, 768, 1920, 1080, 1920, 1080);
    EXPECT_EQ(1440, box.ViewportWidth());
    EXPECT_EQ(1080, box.ViewportHeight());
    EXPECT_EQ(240, box.ViewportX());
    EXPECT_EQ(0, box.ViewportY());
    int x = 0;
    int y = 0;
    box.WindowToContent(240, 0, &x, &y);
    EXPECT_EQ(0, x);
    EXPECT_EQ(0, y);
    box.WindowToContent(1679, 1079, &x, &y);
    EXPECT_EQ(1023, x);
    EXPECT_EQ(767, y);
    // (100 - 240) / 1.40625 is about -99.6: points in a bar are not clamped to the picture's edge.
    box.WindowToContent(100, 500, &x, &y);  // in the left bar
    EXPECT_LT(x, 0);
    EXPECT_FALSE(box.ContainsContentPoint(x, y));
    box.ContentToWindow(512, 384, &x, &y);
    EXPECT_EQ(960, x);
    EXPECT_EQ(540, y);
}

TEST(LetterboxTest, TallScreenGetsBarsAboveAndBelowInGlCoordinates) {
    TLetterbox box;
    box.Set(1024, 768, 1024, 1024, 1024, 1024);
    EXPECT_EQ(1024, box.ViewportWidth());
    EXPECT_EQ(768, box.ViewportHeight());
    // Both bars are (1024 - 768) / 2 = 128, so the offset is the same counted from the top or
    // bottom.
    EXPECT_EQ(128, box.ViewportY());
    int x = 0;
    int y = 0;
    box.WindowToContent(0, 128, &x, &y);
    EXPECT_EQ(0, y);
}

TEST(LetterboxTest, HighDensityDrawableMapsPointerCoordinates) {
    TLetterbox box;
    box.Set(1024, 768, 1024, 768, 2048, 1536);
    EXPECT_EQ(2048, box.ViewportWidth());
    int x = 0;
    int y = 0;
    box.WindowToContent(300, 200, &x, &y);
    EXPECT_EQ(300, x);
    EXPECT_EQ(200, y);
}

TEST(LetterboxTest, DegenerateSizesDoNotDivideByZero) {
    TLetterbox box;
    // Only the viewport's minimum width is checked; the mapped points may be anything.
    box.Set(0, 0, 0, 0, 0, 0);
    int x = 0;
    int y = 0;
    box.WindowToContent(5, 5, &x, &y);
    box.ContentToWindow(5, 5, &x, &y);
    EXPECT_GE(box.ViewportWidth(), 1);
}

}  // namespace
