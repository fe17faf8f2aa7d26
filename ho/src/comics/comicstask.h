// The task behind the commander's "Comics": on its first step it opens a comics player for an
// in-game cut-scene on a modal level of its own (the script's name + "_from_gamewindow") over
// the game, and it ends on the first step after the player has finished. The game's modal
// level, and with it this task, stands still while the cut-scene covers it.
#pragma once

#include "core/base/str.h"
#include "tasks/idtask.h"

class TAnimationEngine;

class TComicsTask : public TIDTask {
public:
    explicit TComicsTask(str name);
    ~TComicsTask() override;

    bool Animate() override;
    // The player has finished (or gone): the task ends on its next step.
    void NotifyComicsFinish();

    str const& GetComicsName() const { return mComicsName; }
    TAnimationEngine* GetPlayer() const { return mPlayer; }
    bool IsRunning() const { return mRunning; }

private:
    void StartComics();

    bool mStarted = false;
    bool mRunning = true;
    str mComicsName;
    TAnimationEngine* mPlayer = nullptr;  // owned by its modal level
};
