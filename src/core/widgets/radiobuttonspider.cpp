#include "core/widgets/radiobuttonspider.h"

#include "core/widgets/button.h"

bool TRadioButtonSpider::Process(TWindow* window) {
    TWindow* self = mButton;
    if (mPass == 0) {
        if (window == self) return false;
        if (window->HasFlag(TWindow::kRadioGroupStart)) mGroupStart = window;
        return true;
    }
    if (!mStarted) {
        if (window != mGroupStart) return true;
        mStarted = true;
    } else if (window->HasFlag(TWindow::kRadioGroupStart)) {
        return false;
    }
    if (window == self) return true;
    if (TButton* other = TWindow::GetCast<TButton>(window)) other->SetOn(false);
    return true;
}
