/*
 * Turns clock steps into growth of a sprite's matrix and calls NotifyPapa when the task is
 * destroyed.
 */
#include "spritetasks/scaleandalpha.h"

#include <cmath>
#include <utility>

#include "core/sprite/sprite.h"

TScaleAndAlpha::TScaleAndAlpha(boost::shared_ptr<TSprite> sprite) : mSprite(std::move(sprite)) {}

TScaleAndAlpha::~TScaleAndAlpha() {
    NotifyPapa();
}

bool TScaleAndAlpha::Animate() {
    float dt;
    if (!mSteps.Step(*this, &dt)) return true;
    // A dt of 0.5 gives 0.1: the matrix is scaled by 1.1.
    float const k = 0.2f * dt;
    mProgress += k;
    mSprite->mDrawSpec.mMatrix.Scale(1.0f + k);
    return mProgress < 2.0f;
}
