#include "core/window/screen.h"

#include "core/window/windowmanager.h"
#include "core/window/windowrenderer.h"

TScreen::TScreen() {
    SetName("_screen_");
    mFlags |= kRenderPass | kOpaque;
}

void TScreen::Draw() {
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager || manager->GetTopModalWindow() != this) return;
    TWindowRenderer* renderer = manager->GetRenderer();
    if (!renderer) return;
    TRect viewport;
    renderer->GetViewport(&viewport);
    // The fill is relative to the viewport, which is the screen's own rectangle here.
    renderer->FillRect(
        TURect(0, 0, static_cast<uint32_t>(viewport.Width()), static_cast<uint32_t>(viewport.Height())),
        mBackground);
}
