// The task behind the cut-scene function "ShowCredits": on its first step it opens the credits
// window over the comics player, in the top modal level, and it ends on the first step after
// that window has gone.
#pragma once

#include "tasks/idtask.h"

class TCredits;

class TCreditsTask : public TIDTask {
public:
    TCreditsTask();
    ~TCreditsTask() override;

    bool Animate() override;
    // The credits window has gone: the task ends on its next step.
    void NotifyFinish();

    TCredits* GetCredits() const { return mCredits; }
    bool IsRunning() const { return mRunning; }

private:
    void Start();

    bool mStarted = false;
    bool mRunning = true;
    TCredits* mCredits = nullptr;  // owned by its modal level
};
