#include "tasks/quittask.h"

#include <utility>

TQuitTask::TQuitTask(std::function<void()> quit) : mQuit(std::move(quit)) {}

TQuitTask::~TQuitTask() {
    NotifyPapa();
}

bool TQuitTask::Animate() {
    uint32_t const now = GetTaskTime();
    if (!mStarted) {
        mStartTime = now;
        mStarted = true;
        return true;
    }
    mCountdown -= static_cast<float>(now - mStartTime) / 1000.0f;
    if (mCountdown >= 0.0f) return true;
    // Quitting pops the level whose task list runs this step and ends the chapter's task
    // manager, which deletes the tasks it still has. This one leaves the manager first: it
    // is deleted once, by its list, when this step returns.
    NotifyPapa();
    if (std::function<void()> quit = std::exchange(mQuit, nullptr)) quit();
    return false;
}
