/*
 * Animate advances its own scale, which starts at 1 whatever the sprite's matrix holds, and
 * rebuilds the draw spec from it.
 */
#include "spritetasks/spritescale.h"

#include <cmath>
#include <utility>

#include "core/sprite/sprite.h"
#include "spritetasks/spriteapproach.h"
#include "spritetasks/spritescalerewrite.h"

// The sign of the speed is ignored; a target of 1 counts as falling and is reached on the first
// timed step.
TSpriteScale::TSpriteScale(boost::shared_ptr<TSprite> sprite, float target, float speed)
    : mSprite(std::move(sprite)), mTarget(target), mSpeed(std::fabs(speed)), mRising(target > 1.0f) {}

TSpriteScale::~TSpriteScale() {
    NotifyPapa();
}

bool TSpriteScale::Animate() {
    float dt;
    if (!mSteps.Step(*this, &dt)) return true;
    TDrawSpec& spec = mSprite->mDrawSpec;
    if (TSpriteApproach::Step(&mScale, mTarget, mSpeed, mRising, dt)) {
        mScale = mTarget;
        spec = TSpriteScaleRewrite::Rewrite(spec, mScale, kFinal);
        return false;
    }
    spec = TSpriteScaleRewrite::Rewrite(spec, mScale, TSpriteScaleRewrite::kKeepPlacing);
    return true;
}
