/*
 * Fits the picture into the window and supplies the default frame hooks, which pass straight to
 * the current renderer's display handler. Without a renderer, frames are refused and the pointer
 * counts as outside.
 */
#include "core/render/displayhost.h"

#include <algorithm>
#include <cmath>

#include "core/render/displayhandler.h"
#include "core/render/renderer.h"

// Sizes below 1 are raised to 1, which keeps the divisions defined. An 800x600 display in a
// 1920x1080 drawable gets scale 1.8, so 1440x1080 at x 240, y 0.
TPresentArea TPresentArea::Fit(int displayWidth, int displayHeight, int drawableWidth, int drawableHeight) {
    TPresentArea area;
    area.drawableWidth = std::max(drawableWidth, 1);
    area.drawableHeight = std::max(drawableHeight, 1);
    double const w = std::max(displayWidth, 1);
    double const h = std::max(displayHeight, 1);
    double const scale = std::min(area.drawableWidth / w, area.drawableHeight / h);
    area.width = std::min(std::max(static_cast<int>(std::lround(w * scale)), 1), area.drawableWidth);
    area.height = std::min(std::max(static_cast<int>(std::lround(h * scale)), 1), area.drawableHeight);
    area.x = (area.drawableWidth - area.width) / 2;
    area.y = (area.drawableHeight - area.height) / 2;
    return area;
}

namespace {
TDisplayHandler* RendererDisplayHandler() {
    // GetInstance would create a renderer here; a hook must cope with none instead.
    TRenderer* renderer = TRenderer::PeekInstance();
    return renderer ? renderer->GetDisplayHandler() : nullptr;
}
}  // namespace

bool TDisplayHost::BeginDraw(bool keepPrevious) {
    TDisplayHandler* handler = RendererDisplayHandler();
    return handler ? handler->BeginDraw(keepPrevious) : false;
}

void TDisplayHost::EndDraw(bool present) {
    if (TDisplayHandler* handler = RendererDisplayHandler()) handler->EndDraw(present);
}

bool TDisplayHost::IsMouseInContent() const {
    TDisplayHandler* handler = RendererDisplayHandler();
    if (!handler) return false;
    unsigned int width = 0;
    unsigned int height = 0;
    handler->GetDisplaySize(&width, &height);
    TPoint const p = GetMouse();
    // Right and bottom edges are outside: at width 800, x 799 is in and 800 is not.
    return p.x >= 0 && p.y >= 0 && static_cast<unsigned int>(p.x) < width &&
           static_cast<unsigned int>(p.y) < height;
}
