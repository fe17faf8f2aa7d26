/*
 * Turns elapsed time into a point on a straight line, written directly into the sprite's matrix
 * through pointers taken at construction. The sprite must therefore stay alive for as long as
 * Process is called.
 */
#include "mainmenu/mm_task.h"

#include "core/sprite/sprite.h"

TMM_Task::TMM_Task(boost::shared_ptr<TSprite> const& sprite, float duration, TVec2 from, TVec2 to)
    : mDuration(duration),
      mTargetX(&sprite->mDrawSpec.mMatrix[2].x),
      mTargetY(&sprite->mDrawSpec.mMatrix[2].y),
      mStart(from),
      mDelta(to - from) {}

bool TMM_Task::Process(float const* dt) {
    // At a duration of 80, a step of 0.04 adds 0.0005.
    mProgress += *dt / mDuration;
    if (mProgress >= 1.0f) {
        if (!mLooping) {
            mProgress = 1.0f;
            *mTargetX = mStart.x + mDelta.x;
            *mTargetY = mStart.y + mDelta.y;
            return false;
        }
        mProgress = 0.0f;
    }
    *mTargetX = mStart.x + mDelta.x * mProgress;
    *mTargetY = mStart.y + mDelta.y * mProgress;
    return true;
}
