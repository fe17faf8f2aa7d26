// Ends after the next press of the primary mouse button anywhere on the screen. Its window
// part is never in the window tree: it listens to the mouse through the window manager, and
// while it listens no window of the game sees the mouse, so the press that ends the wait
// reaches nothing else. A press before the first step counts; the task then ends on its
// second step.
#pragma once

#include "core/window/window.h"
#include "tasks/idtask.h"

class TKeypressedTask : public TIDTask, public TWindow {
public:
    TKeypressedTask();
    // Stops listening before the manager hears of the end.
    ~TKeypressedTask() override;

    bool Animate() override;
    // Any primary press: remembered; never taken.
    bool OnMouseDown(TPoint const& point) override;

    bool IsPressed() const { return mPressed; }

private:
    bool mStarted = false;
    bool mPressed = false;
};
