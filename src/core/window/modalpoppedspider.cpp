/*
 * Walks a window's children with this same spider before telling the window itself, which gives
 * the deepest-first order.
 */
#include "core/window/modalpoppedspider.h"

#include "core/window/window.h"

bool TModalPoppedSpider::Process(TWindow* window) {
    // A handler further down may destroy this window, so the reference is checked before the
    // window is told.
    TWindowRef ref(window);
    window->ForEachChild(this, false);
    if (ref.Alive()) window->OnParentModalPopped();
    return true;
}
