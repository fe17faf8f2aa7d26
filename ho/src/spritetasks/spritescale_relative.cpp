/*
 * Animate adds up the fraction of the duration that has passed and interpolates the scale from the
 * start recorded at construction.
 */
#include "spritetasks/spritescale_relative.h"

#include <cmath>
#include <utility>

#include "core/sprite/sprite.h"
#include "spritetasks/spritescalerewrite.h"

TSpriteScale_relative::TSpriteScale_relative(boost::shared_ptr<TSprite> sprite, float target, float duration)
    : mSprite(std::move(sprite)),
      mDuration(duration),
      mStart(mSprite->mDrawSpec.mMatrix[0].x),
      mDelta(target - mStart) {}

TSpriteScale_relative::~TSpriteScale_relative() {
    NotifyPapa();
}

bool TSpriteScale_relative::Animate() {
    float dt;
    if (!mSteps.Step(*this, &dt)) return true;
    mProgress += dt / mDuration;
    // From 0.5 to 2, half the duration gives 1.25; past the end the scale stays at the target
    // instead of running beyond it.
    float const s = mProgress < 1.0f ? mStart + mProgress * mDelta : mStart + mDelta;
    mSprite->mDrawSpec =
        TSpriteScaleRewrite::Rewrite(mSprite->mDrawSpec, s, TSpriteScaleRewrite::kKeepPlacing);
    return mProgress < 1.0f;
}
