// Asks the comics scene to move its cinema bars and ends on the step after they arrive. A
// request the scene refuses (another movement in progress) ends the task at once.
#pragma once

#include "tasks/idtask.h"

class TFX_Layered_Scene;

class TBlackBarsTask : public TIDTask {
public:
    TBlackBarsTask(float target, float rate, TFX_Layered_Scene* scene);
    ~TBlackBarsTask() override;
    bool Animate() override;
    // The bars arrived, or the scene goes: the task ends on its next step.
    void NotifyFinish();

private:
    bool mStarted = false;
    bool mRunning = true;
    float mTarget;
    float mRate;
    TFX_Layered_Scene* mScene;
};
