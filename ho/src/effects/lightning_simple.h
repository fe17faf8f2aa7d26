// Lightning: six strikes per period light the sprite (additive) for 0.2 seconds each, with
// one "thunder" per strike. It repeats until its repeat flag is cleared; the step that finds
// the flag cleared ends the task and leaves the sprite as it is.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>

#include "spritetasks/spritestepclock.h"
#include "tasks/idtask.h"

class TSprite;

class TLightning_simple : public TIDTask {
public:
    // The phases of the strikes within a period; entry 0 stands before the first strike, so a
    // flash still lit when the period wraps goes out on the next step.
    static constexpr int kStrikeCount = 8;
    static float const kStrikePhases[kStrikeCount];

    TLightning_simple(boost::shared_ptr<TSprite> sprite, float period);
    ~TLightning_simple() override;
    bool Animate() override;

    // One strike check at the current phase.
    void Process();

    bool IsLit() const { return mLit; }

protected:
    // Plays the thunder once; the test seam for counting strikes.
    virtual void PlayThunder();

private:
    boost::shared_ptr<TSprite> mSprite;
    float* mAlpha;
    TSpriteStepClock mSteps;
    float mPhase = 0.0f;
    float mPeriod;
    float mFlashLength = 0.2f;  // seconds a strike stays lit
    float mFlashPhases;
    bool mLit = false;
    uint32_t mNextStrike = 1;
};
