/*
 * Handles one sibling per call, returning false to end the current pass, and keeps the group start
 * found in pass 0 for pass 1.
 */
#include "core/widgets/radiobuttonspider.h"

#include "core/widgets/button.h"

bool TRadioButtonSpider::Process(TWindow* window) {
    TWindow* self = mButton;
    if (mPass == 0) {
        // A button that starts a group is its own group start.
        if (window->HasFlag(TWindow::kRadioGroupStart)) mGroupStart = window;
        return window != self;
    }
    if (!mStarted) {
        // With siblings A (start), B, C (start), D and D as the button, pass 0 ends with C, so
        // pass 1 skips A and B, turns off C and leaves D alone.
        if (window != mGroupStart) return true;
        mStarted = true;
    } else if (window->HasFlag(TWindow::kRadioGroupStart)) {
        return false;
    }
    if (window == self) return true;
    if (TButton* other = TWindow::GetCast<TButton>(window)) other->SetOn(false);
    return true;
}
