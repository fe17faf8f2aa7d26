/*
 * Turns a dialog's clock into seconds per tick, and pairs the mouse capture with its release
 * through a flag the caller owns.
 */
#include "frontend/dialogmotion.h"

#include "base/gametime.h"
#include "core/window/window.h"
#include "core/window/windowmanager.h"

namespace dialogmotion {

uint32_t AnimationTime(TWindow* dialog) {
    return WindowTime(dialog);
}

float TickSeconds(TWindow* dialog, uint32_t& lastTime) {
    uint32_t const now = AnimationTime(dialog);
    // The subtraction is unsigned and comes before the cast: from 4294967290 to 10 is 16 ms, so
    // 0.016 s.
    float const seconds = static_cast<float>(now - lastTime) / 1000.0f;
    lastTime = now;
    return seconds;
}

bool CaptureTitle(TWindow* dialog, TPoint const& point, bool& captured) {
    if (!InTitleArea(point)) return false;
    captured = true;
    if (TWindowManager* windows = TWindowManager::GetInstance()) windows->AddMouseListener(dialog);
    return true;
}

bool ReleaseTitle(TWindow* dialog, bool& captured) {
    if (!captured) return false;
    // Cleared even without a window manager, so a second release answers false.
    captured = false;
    if (TWindowManager* windows = TWindowManager::GetInstance()) windows->RemoveMouseListener(dialog);
    return true;
}

}  // namespace dialogmotion
