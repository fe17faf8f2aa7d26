// What the window system draws through: frames, viewports, clipping and rectangle fills.
// The window manager holds one (not owned); the engine installs a bridge to the renderer,
// tests a recording one. Without one no frame can begin, so nothing is drawn.
#pragma once

#include "core/math/color.h"
#include "core/math/rect.h"
#include "core/math/urect.h"

class TWindowRenderer {
public:
    virtual ~TWindowRenderer() = default;

    // Starts a screen frame; false when the frame cannot be drawn.
    virtual bool BeginDraw(bool keepPrevious) = 0;
    virtual void EndDraw(bool present) = 0;
    // The current viewport (the whole display when nothing is pushed).
    virtual void GetViewport(TRect* rect) = 0;
    // Drawing coordinates from here on are relative to the viewport's top-left corner.
    virtual void PushViewport(TRect const& rect) = 0;
    virtual void PopViewport() = 0;
    // In screen coordinates; an empty rectangle when none is set.
    virtual TRect GetClippingRectangle() = 0;
    virtual void PushClippingRectangle(TURect const& rect) = 0;
    virtual void PopClippingRectangle() = 0;
    // Fills a rectangle of the current viewport on the screen.
    virtual void FillRect(TURect const& rect, TColor const& color) = 0;
};
