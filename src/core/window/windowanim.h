// The animation task of one window: made by TWindow::GetWindowAnim in the task list of the
// window's modal and on that modal's clock; each due turn calls the window's
// OnTaskAnimate(), and the task ends when that returns false or the window is gone.
#pragma once

#include "core/window/animtask.h"

class TWindow;

class TWindowAnim : public TAnimTask {
public:
    explicit TWindowAnim(TWindow* window) : mWindow(window) {}
    ~TWindowAnim() override;

    bool Animate() override;
    TWindow* GetWindow() const { return mWindow; }
    // The window is destroyed or stopped its animation: the task ends at its next run.
    void ClearWindow() { mWindow = nullptr; }

private:
    TWindow* mWindow;
};
