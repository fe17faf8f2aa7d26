/*
 * Masks one window's flags, then, when recursive, visits its children if it survived.
 */
#include "core/window/windowclearflags.h"

#include "core/window/window.h"

bool TWindowClearFlags::Process(TWindow* window) {
    TWindowRef ref(window);
    window->SetFlags(window->GetFlags() & mMask);
    if (mRecursive && ref.Alive()) window->ForEachChild(this, false);
    return true;
}
