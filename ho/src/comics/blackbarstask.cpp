/*
 * Starts the bar movement on the first Animate and afterwards just reports mRunning. A refusal or
 * NotifyFinish clears both mRunning and mScene, so the destructor then skips ForgetBarsTask.
 */
#include "comics/blackbarstask.h"

#include "comics/fx_layered_scene.h"

TBlackBarsTask::TBlackBarsTask(float target, float rate, TFX_Layered_Scene* scene)
    : mTarget(target), mRate(rate), mScene(scene) {}

TBlackBarsTask::~TBlackBarsTask() {
    if (mScene) mScene->ForgetBarsTask(this);
    NotifyPapa();
}

bool TBlackBarsTask::Animate() {
    if (!mStarted) {
        mStarted = true;
        mRunning = mScene && mScene->BlackBarsAlpha(mTarget, mRate, this);
        if (!mRunning) mScene = nullptr;
    }
    return mRunning;
}

void TBlackBarsTask::NotifyFinish() {
    mRunning = false;
    mScene = nullptr;
}
