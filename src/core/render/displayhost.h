// What the renderer and its OpenGL back end need from the platform's display layer: the
// frame hooks around the back end (context current, end-of-frame work), the buffer swap,
// the pointer and the window state.
//
// The platform layer derives from this class and installs its object with
// TRenderer::SetDisplayHost. Until it does, the defaults below run the back end directly
// with no window: frames open and close, nothing is swapped, the pointer is outside.
#pragma once

#include "core/math/point.h"

struct TPresentArea {
    int drawableWidth = 0;
    int drawableHeight = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // The largest picture of the display's shape that fits the drawable, centred.
    static TPresentArea Fit(int displayWidth, int displayHeight, int drawableWidth, int drawableHeight);
};

class TDisplayHost {
public:
    virtual ~TDisplayHost() = default;

    // Opens a screen frame: the OpenGL context current, then the back end's BeginDraw.
    virtual bool BeginDraw(bool keepPrevious);
    // Closes a screen frame: the back end's EndDraw (software cursor or flush).
    virtual void EndDraw(bool present);
    // Shows the finished back buffer (the back end has already put it into the window).
    virtual void SwapBuffers() {}

    virtual bool IsForeground() const { return true; }
    // The engine's own cursor is drawn only while it is shown.
    virtual bool IsCursorShown() const { return true; }
    // The pointer in content coordinates (display pixels, origin top-left).
    virtual TPoint GetMouse() const { return TPoint{-1, -1}; }
    // Whether the pointer lies in the display rectangle.
    virtual bool IsMouseInContent() const;
    virtual bool IsFullscreen() const { return false; }
    // Where the picture goes in the window's drawable: the drawable's pixel size and the
    // picture's rectangle in it (x, y of its bottom-left corner, OpenGL style). False means
    // the drawable is exactly the display, and the picture fills it.
    virtual bool GetPresentArea(TPresentArea* area) const {
        (void)area;
        return false;
    }
    // Size of the window manager's screen window; false while there is none.
    virtual bool GetScreenWindowSize(unsigned int* width, unsigned int* height) const {
        *width = 0;
        *height = 0;
        return false;
    }
};
