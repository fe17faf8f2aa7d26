/*
 * Places a stone from its total fall time, so step sizes do not change the path.
 */
#include "effects/stonefall_particle.h"

#include <utility>

#include "core/sprite/sprite.h"

// From y = -64 in 3 s: 2 * 1088 / 9, about 242 per second squared.
TStoneFall_particle::TStoneFall_particle(boost::shared_ptr<TSprite> sprite, float duration, float y0)
    : mSprite(std::move(sprite)),
      mY(&mSprite->mDrawSpec.mMatrix[2].y),
      mDuration(duration),
      mY0(y0),
      mAcceleration(duration > 0.0f ? 2.0f * (kLandingY - y0) / (duration * duration) : 0.0f) {}

void TStoneFall_particle::Process(float const* dt) {
    mTime += *dt;
    *mY = mY0 + 0.5f * mAcceleration * mTime * mTime;
}
