// The pulse of the counted scale tasks: the scale goes from 1 to the target and back to 1 at
// a speed per second, count times; a count of 0 ends at the target after the first half.
// Each reach of the scale's current goal is reported, so the task can do its final rewrite.
#pragma once

#include "spritetasks/spriteapproach.h"

class TSpriteScaleXCounter {
public:
    enum EStep { kMoving, kReachedGoingOn, kReachedAndDone };

    TSpriteScaleXCounter(float target, float speed, unsigned int count)
        : mCurrentTarget(target),
          mTarget(target),
          mSpeed(speed < 0.0f ? -speed : speed),
          mRising(target > 1.0f),
          mCount(count) {}

    EStep Step(float dt) {
        if (!TSpriteApproach::Step(&mScale, mCurrentTarget, mSpeed, mRising, dt)) return kMoving;
        mScale = mCurrentTarget;
        ++mReaches;
        mRising = !mRising;
        if (mReaches == 1) {
            mCurrentTarget = 1.0f;
        } else {
            mCurrentTarget = mTarget;
            mReaches = 0;
            ++mCyclesDone;
        }
        return mCyclesDone >= mCount ? kReachedAndDone : kReachedGoingOn;
    }
    float GetScale() const { return mScale; }

private:
    float mScale = 1.0f;
    float mCurrentTarget;
    float mTarget;
    float mSpeed;
    bool mRising;
    unsigned int mCyclesDone = 0;
    unsigned int mReaches = 0;
    unsigned int mCount;
};
