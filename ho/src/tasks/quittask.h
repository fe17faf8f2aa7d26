// Quits the game window to the main menu on the first step after its first one on which the
// clock has moved; under a clock that stands still it waits. The quit itself is the game
// window's, handed in by the task manager that starts the task.
#pragma once

#include <cstdint>
#include <functional>

#include "tasks/idtask.h"

class TQuitTask : public TIDTask {
public:
    explicit TQuitTask(std::function<void()> quit);
    ~TQuitTask() override;
    bool Animate() override;

private:
    std::function<void()> mQuit;
    float mCountdown = 0.0f;
    bool mStarted = false;
    uint32_t mStartTime = 0;
};
