/*
 * Swings a sprite between two points by running one eased move out and the same move reversed,
 * chosen by the time within the period.
 */
#include "spritetasks/spritetwopointoscillation.h"

#include <cmath>
#include <utility>

#include "core/sprite/sprite.h"
#include "spritetasks/spritemove.h"

TSpriteTwoPointOscillation::TSpriteTwoPointOscillation(boost::shared_ptr<TSprite> sprite, TVec2 point,
                                                       float period)
    : mSprite(std::move(sprite)), mStart(mSprite->mDrawSpec.mMatrix[2]), mPoint(point), mPeriod(period) {}

TSpriteTwoPointOscillation::~TSpriteTwoPointOscillation() {
    NotifyPapa();
}

bool TSpriteTwoPointOscillation::Animate() {
    float dt;
    if (!mSteps.Step(*this, &dt)) return true;
    mTime += dt;
    float const half = 0.5f * mPeriod;
    // With a period of 4, a time of 3 is on the way back, 1 second into a 2 second move.
    TVec2 const position = mTime <= half ? moveCubic(mStart, mPoint, half, mTime)
                                         : moveCubic(mPoint, mStart, half, mTime - half);
    mSprite->mDrawSpec.mMatrix[2] = TVec3(position.x, position.y, 1.0f);
    // The time past the period is dropped, so each swing starts exactly at mStart.
    if (mTime >= mPeriod) mTime = 0.0f;
    return true;
}

TVec2 TSpriteTwoPointOscillation::moveCubic(TVec2 const& from, TVec2 const& to, float duration,
                                            float elapsed) {
    return TSpriteMove::moveCubic(from, to, duration, elapsed);
}
