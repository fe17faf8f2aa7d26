/*
 * Reads a window's animation clock, or the platform timer when there is no such clock.
 */
#include "base/gametime.h"

#include "core/platform/platform.h"
#include "core/window/window.h"
#include "core/window/windowanim.h"

uint32_t WindowTime(TWindow* window) {
    TWindowAnim* anim = window ? window->GetWindowAnim() : nullptr;
    return anim ? anim->GetTime() : TPlatform::Timer();
}
