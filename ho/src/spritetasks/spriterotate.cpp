#include "spritetasks/spriterotate.h"

#include <cmath>
#include <utility>

#include "core/sprite/sprite.h"

TSpriteRotate::TSpriteRotate(boost::shared_ptr<TSprite> sprite, float angle, float duration)
    : mSprite(std::move(sprite)), mAngle(angle), mDuration(duration) {}

TSpriteRotate::~TSpriteRotate() {
    NotifyPapa();
}

bool TSpriteRotate::Animate() {
    float dt;
    if (!mSteps.Step(*this, &dt)) return true;
    // A duration of 0 turns the whole angle on the first step (0/0 would turn by NaN).
    float d = mDuration > 0.0f ? dt / mDuration : 1.0f;
    bool last = false;
    if (mProgress + d >= 1.0f) {
        d = 1.0f - mProgress;
        mProgress = 1.0f;
        last = true;
    } else {
        mProgress += d;
    }
    mSprite->mDrawSpec.mMatrix.Rotate(d * mAngle);
    return !last;
}
