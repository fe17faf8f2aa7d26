/*
 * Forwards drawing calls to the renderer singleton, fetched anew at each call, so the bridge
 * stores no renderer pointer and the renderer must exist before drawing starts.
 */
#include "core/window/rendererbridge.h"

#include "core/render/renderer.h"

bool TRendererBridge::BeginDraw(bool keepPrevious) {
    return TRenderer::GetInstance()->BeginDraw(keepPrevious);
}

void TRendererBridge::EndDraw(bool present) {
    TRenderer::GetInstance()->EndDraw(present);
}

void TRendererBridge::GetViewport(TRect* rect) {
    TRenderer::GetInstance()->GetViewport(rect);
}

// The bridge keeps no count of its own, so callers must match each push with a pop.
void TRendererBridge::PushViewport(TRect const& rect) {
    TRenderer::GetInstance()->PushViewport(rect);
}

void TRendererBridge::PopViewport() {
    TRenderer::GetInstance()->PopViewport();
}

// The renderer's TURect is converted edge by edge to a TRect with int32_t edges.
TRect TRendererBridge::GetClippingRectangle() {
    TURect clip = TRenderer::GetInstance()->GetClippingRectangle();
    return TRect(static_cast<int32_t>(clip.left), static_cast<int32_t>(clip.top),
                 static_cast<int32_t>(clip.right), static_cast<int32_t>(clip.bottom));
}

void TRendererBridge::PushClippingRectangle(TURect const& rect) {
    TRenderer::GetInstance()->PushClippingRectangle(rect);
}

void TRendererBridge::PopClippingRectangle() {
    TRenderer::GetInstance()->PopClippingRectangle();
}

// The empty texture pointer makes this a fill with the colour alone.
void TRendererBridge::FillRect(TURect const& rect, TColor const& color) {
    TRenderer::GetInstance()->FillRect(rect, color, boost::shared_ptr<TTexture>());
}
