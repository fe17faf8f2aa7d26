/*
 * Fits a fixed-size picture into a window and converts points between the two. Set must run again
 * whenever a size changes, since both conversions use the rectangle it stores. They pass through
 * drawable pixels, which may be finer than window coordinates.
 */
#include "sdl/letterbox.h"

#include <algorithm>
#include <cmath>

namespace {
int AtLeastOne(int v) {
    return v < 1 ? 1 : v;
}
}  // namespace

void TLetterbox::Set(int contentWidth, int contentHeight, int windowWidth, int windowHeight, int pixelWidth,
                     int pixelHeight) {
    // Sizes of zero or less become 1, so no division here or in the conversions is by zero.
    mContentWidth = AtLeastOne(contentWidth);
    mContentHeight = AtLeastOne(contentHeight);
    mWindowWidth = AtLeastOne(windowWidth);
    mWindowHeight = AtLeastOne(windowHeight);
    mPixelWidth = AtLeastOne(pixelWidth);
    mPixelHeight = AtLeastOne(pixelHeight);
    // The tighter side decides: 640x480 in 1920x1080 gives min(3, 2.25) = 2.25, a 1440x1080 view
    // and mViewX 240.
    double scale = std::min(static_cast<double>(mPixelWidth) / mContentWidth,
                            static_cast<double>(mPixelHeight) / mContentHeight);
    mViewWidth = AtLeastOne(static_cast<int>(std::lround(mContentWidth * scale)));
    mViewHeight = AtLeastOne(static_cast<int>(std::lround(mContentHeight * scale)));
    mViewWidth = std::min(mViewWidth, mPixelWidth);
    mViewHeight = std::min(mViewHeight, mPixelHeight);
    mViewX = (mPixelWidth - mViewWidth) / 2;
    mViewY = (mPixelHeight - mViewHeight) / 2;
}

void TLetterbox::WindowToContent(int wx, int wy, int* cx, int* cy) const {
    // The half aims at the point's centre; floor below keeps a point just left of the picture at
    // -1, where truncation would give 0.
    double px = (wx + 0.5) * mPixelWidth / mWindowWidth;
    double py = (wy + 0.5) * mPixelHeight / mWindowHeight;
    *cx = static_cast<int>(std::floor((px - mViewX) * mContentWidth / mViewWidth));
    *cy = static_cast<int>(std::floor((py - mViewY) * mContentHeight / mViewHeight));
}

void TLetterbox::ContentToWindow(int cx, int cy, int* wx, int* wy) const {
    double px = mViewX + (cx + 0.5) * mViewWidth / mContentWidth;
    double py = mViewY + (cy + 0.5) * mViewHeight / mContentHeight;
    *wx = static_cast<int>(std::floor(px * mWindowWidth / mPixelWidth));
    *wy = static_cast<int>(std::floor(py * mWindowHeight / mPixelHeight));
}

bool TLetterbox::ContainsContentPoint(int cx, int cy) const {
    return cx >= 0 && cy >= 0 && cx < mContentWidth && cy < mContentHeight;
}
