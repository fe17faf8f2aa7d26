/*
 * Per-child steps for window walks, each returning true so that the next sibling follows. The two
 * that descend hand themselves to the child's own ForEachChild.
 */
#include "core/window/windowspiders.h"

#include <algorithm>

#include "core/window/window.h"
#include "core/window/windowmanager.h"

bool TWindowClearFlags::Process(TWindow* window) {
    TWindowRef ref(window);
    // The reference guards the descent in case SetFlags ends the window's life.
    window->SetFlags(window->GetFlags() & mMask);
    if (mRecursive && ref.Alive()) window->ForEachChild(this, false);
    return true;
}

bool TModalPoppedSpider::Process(TWindow* window) {
    TWindowRef ref(window);
    window->ForEachChild(this, false);
    if (ref.Alive()) window->OnParentModalPopped();
    return true;
}

bool ChildrenDelete::Process(TWindow* window) {
    mOwner->OrphanChild(window);
    if (mManager) {
        mManager->SafeDestroyWindow(window);
    } else {
        delete window;
    }
    return true;
}

bool GetLargest::Process(TWindow* window) {
    mWidth = std::max(mWidth, window->GetRect().right);
    mHeight = std::max(mHeight, window->GetRect().bottom);
    return true;
}
