// Where the fixed-size picture sits inside a window of any size: scaled as large as it fits
// with its shape kept, centred, with black bars on the two other sides.
#pragma once

class TLetterbox {
public:
    // contentWidth x contentHeight: the picture; windowWidth x windowHeight: the window in its
    // own (pointer) coordinates; pixelWidth x pixelHeight: its drawable in pixels.
    void Set(int contentWidth, int contentHeight, int windowWidth, int windowHeight, int pixelWidth,
             int pixelHeight);

    // A window point in content coordinates (outside the picture too, then beyond its edges).
    void WindowToContent(int wx, int wy, int* cx, int* cy) const;
    // A content point in window coordinates.
    void ContentToWindow(int cx, int cy, int* wx, int* wy) const;
    bool ContainsContentPoint(int cx, int cy) const;

    // The picture's rectangle in drawable pixels, bottom-left origin as glViewport takes it.
    int ViewportX() const { return mViewX; }
    int ViewportY() const { return mPixelHeight - mViewY - mViewHeight; }
    int ViewportWidth() const { return mViewWidth; }
    int ViewportHeight() const { return mViewHeight; }
    int PixelWidth() const { return mPixelWidth; }
    int PixelHeight() const { return mPixelHeight; }
    int ContentWidth() const { return mContentWidth; }
    int ContentHeight() const { return mContentHeight; }

private:
    int mContentWidth = 1;
    int mContentHeight = 1;
    int mWindowWidth = 1;
    int mWindowHeight = 1;
    int mPixelWidth = 1;
    int mPixelHeight = 1;
    // The picture in drawable pixels, top-left origin.
    int mViewX = 0;
    int mViewY = 0;
    int mViewWidth = 1;
    int mViewHeight = 1;
};
