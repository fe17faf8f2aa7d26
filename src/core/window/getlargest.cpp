/*
 * Keeps a running maximum: from 100 by 50, a child with right 120 and bottom 40 gives 120 by 50.
 */
#include "core/window/getlargest.h"

#include <algorithm>

#include "core/window/window.h"

bool GetLargest::Process(TWindow* window) {
    mWidth = std::max(mWidth, window->GetRect().right);
    mHeight = std::max(mHeight, window->GetRect().bottom);
    return true;
}
