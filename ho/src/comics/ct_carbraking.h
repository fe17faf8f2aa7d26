// The arrival of the cart in the opening cut-scene, in three timed phases: the layer slides in
// by a distance, a sprite tips forward, then back; then the arrival sound ("car_arrive") is
// stopped and the task ends. An empty sprite is left alone.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>

#include "tasks/idtask.h"

class TSprite;

class TCT_CarBraking : public TIDTask {
public:
    TCT_CarBraking(boost::shared_ptr<TSprite> layer, boost::shared_ptr<TSprite> sprite, float distance,
                   float slideTime, float tipTime, float returnTime);
    ~TCT_CarBraking() override;
    bool Animate() override;

    void NextPhase();
    void Process21(float const* dt);
    void Process22(float const* dt);

    int GetPhase() const { return mPhase; }

private:
    uint32_t mNow = 0;
    uint32_t mPrevious = 0;
    int mPhase = 0;
    boost::shared_ptr<TSprite> mLayer;
    boost::shared_ptr<TSprite> mTipping;
    float* mSlideTarget = nullptr;
    float mStartX = 0.0f;
    float mDistance;
    float mSlideTime;
    float mTipTime;
    float mReturnTime;
    float mRate = 0.0f;
    // Radians per second of a tipping phase: 3.14 / 180, as the cart was tuned with it.
    float mTipFactor = 0.017444445f;
    float mProgress = 0.0f;
};
