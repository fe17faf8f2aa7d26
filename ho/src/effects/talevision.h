// A picture that flies across the screen on an arc: it enters at the right edge at its start
// height, rises by the height to the middle of the screen and leaves at the left edge, fading
// in over the first half of the eased time and out over the second. The task ends after its
// duration, the picture at the left edge with alpha 0.
#pragma once

#include <boost/shared_ptr.hpp>

#include "spritetasks/spritestepclock.h"
#include "tasks/idtask.h"

class TSprite;

class TTaleVision : public TIDTask {
public:
    TTaleVision(boost::shared_ptr<TSprite> sprite, float duration, float height);
    ~TTaleVision() override;
    bool Animate() override;

    // Places the picture for the current progress.
    void process();

    // For tests and scripts that place the picture at a given progress (0..1).
    void SetProgress(float progress) { mProgress = progress; }

private:
    boost::shared_ptr<TSprite> mSprite;
    TSpriteStepClock mSteps;
    float mProgress = 0.0f;
    float mDuration;
    float mY0;
    float mHeight;
};
