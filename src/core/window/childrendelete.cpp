/*
 * Unlinks each visited child from the owner first, so the owner no longer lists it when it is
 * deleted.
 */
#include "core/window/childrendelete.h"

#include "core/window/window.h"
#include "core/window/windowmanager.h"

bool ChildrenDelete::Process(TWindow* window) {
    mOwner->OrphanChild(window);
    if (mManager) {
        mManager->SafeDestroyWindow(window);
    } else {
        delete window;
    }
    return true;
}
