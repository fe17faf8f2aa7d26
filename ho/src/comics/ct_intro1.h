// Keeps the cart of the opening cut-scene driving: the whole layer bobs to (-20, -10) and
// back once a period, two wheels swing back and forth three times a period, and a sign slides
// diagonally ten times a period. It runs until its repeat flag is cleared. Empty sprites are
// left alone.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>

#include "core/math/vec2.h"
#include "tasks/idtask.h"

class TSprite;

class TCT_Intro1 : public TIDTask {
public:
    TCT_Intro1(boost::shared_ptr<TSprite> layer, boost::shared_ptr<TSprite> swingA,
               boost::shared_ptr<TSprite> swingB, boost::shared_ptr<TSprite> slide);
    ~TCT_Intro1() override;
    bool Animate() override;

    // Identity with the sprite's translation, turned by angle radians.
    static void SetSpriteRotation(boost::shared_ptr<TSprite> sprite, float angle);

    float GetProgress() const { return mProgress; }

private:
    static void PrepareSwing(boost::shared_ptr<TSprite> const& sprite, TVec2 position);

    uint32_t mNow = 0;
    uint32_t mPrevious = 0;
    bool mStarted = false;
    boost::shared_ptr<TSprite> mLayer;
    boost::shared_ptr<TSprite> mSwingA;
    boost::shared_ptr<TSprite> mSwingB;
    boost::shared_ptr<TSprite> mSlide;
    float mProgress = 0.0f;
    float mPeriod = 3.2f;
    int mSwingsPerPeriod = 3;
    int mSlidesPerPeriod = 10;
    float mStartX = 0.0f;
    float mStartY = 0.0f;
    TVec2 mSwingAPosition{452.0f, 430.0f};
    TVec2 mSwingBPosition{682.0f, 430.0f};
    TVec2 mSlideStart{1021.0f, 456.0f};
    float mSwingAmplitude = 1.0471976f;
    TVec2 mSlideTravel{-99.0f, -98.0f};
};
