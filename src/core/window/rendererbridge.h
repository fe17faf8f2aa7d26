// The window system's drawing target on the engine's renderer: each call goes to
// TRenderer::GetInstance() (made on first use, so a window manager that never draws never
// starts the renderer).
#pragma once

#include "core/window/windowrenderer.h"

class TRendererBridge : public TWindowRenderer {
public:
    bool BeginDraw(bool keepPrevious) override;
    void EndDraw(bool present) override;
    void GetViewport(TRect* rect) override;
    void PushViewport(TRect const& rect) override;
    void PopViewport() override;
    TRect GetClippingRectangle() override;
    void PushClippingRectangle(TURect const& rect) override;
    void PopClippingRectangle() override;
    void FillRect(TURect const& rect, TColor const& color) override;
};
