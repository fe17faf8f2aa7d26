// Shakes a sprite's translation like a tremor, one sine cycle a period (seconds), y a sixth
// of a turn behind x, through five stages of growing and fading strength: 1 (30 cycles,
// x0.25, rising), 2 (25, x0.7, easing), 3 (40, x1.0, easing), 4 (35, x0.25) and 5 (15,
// x0.55), then 4 and 5 in turn for ever. A stage lasts its count + 1 cycles. It shakes while
// the repeat flag is set; once cleared, it ends at the end of the cycle with the shaken axes
// back where they were.
#pragma once

#include <boost/shared_ptr.hpp>

#include "spritetasks/spritestepclock.h"
#include "tasks/idtask.h"

class TSprite;

class TSpriteTremor : public TIDTask {
public:
    static constexpr int kStages = 5;

    TSpriteTremor(boost::shared_ptr<TSprite> sprite, float period, float xAmplitude, float yAmplitude);
    ~TSpriteTremor() override;
    bool Animate() override;

    // The stage shaking now (1 to 5).
    int GetStage() const { return mStage; }

private:
    // The strength of the stage at its progress p, before the amplitude.
    float Strength() const;

    boost::shared_ptr<TSprite> mSprite;
    TSpriteStepClock mSteps;
    float mPhase = 0.0f;
    float mStageProgress = 0.0f;
    float mPeriod;
    float mStageDurations[kStages];
    int mStage = 1;
    unsigned int mCounts[kStages] = {30, 25, 40, 35, 15};
    unsigned int mCycle = 0;
    float mXAmplitude;
    float mYAmplitude;
    float mMultipliers[kStages] = {0.25f, 0.7f, 1.0f, 0.25f, 0.55f};
    float mX0;
    float mY0;
    bool mRestoreX;
    bool mRestoreY;
};
