// Quits the game window to the main menu on the first step after its first one on which the
// clock has moved; under a clock that stands still it waits.
#pragma once

#include <cstdint>

#include "tasks/idtask.h"

class gamewindow;

class TQuitTask : public TIDTask {
public:
    explicit TQuitTask(gamewindow* window);
    ~TQuitTask() override;
    bool Animate() override;

private:
    gamewindow* mGameWindow;
    float mCountdown = 0.0f;
    bool mStarted = false;
    uint32_t mStartTime = 0;
};
