/*
 * Animate passes each step's time to the counter, which owns the scale, direction and count, and
 * rewrites the sprite's draw spec from the scale it returns.
 */
#include "spritetasks/spritescalex.h"

#include <utility>

#include "core/sprite/sprite.h"
#include "spritetasks/spritescalerewrite.h"

TSpriteScaleX::TSpriteScaleX(boost::shared_ptr<TSprite> sprite, float target, float speed, unsigned int count)
    : mSprite(std::move(sprite)), mPulse(target, speed, count) {}

TSpriteScaleX::~TSpriteScaleX() {
    NotifyPapa();
}

bool TSpriteScaleX::Animate() {
    float dt;
    if (!mSteps.Step(*this, &dt)) return true;
    TDrawSpec& spec = mSprite->mDrawSpec;
    // Step must come before GetScale: on a reach it has already set the scale exactly to the goal.
    TSpriteScaleXCounter::EStep const step = mPulse.Step(dt);
    if (step != TSpriteScaleXCounter::kMoving) {
        spec = TSpriteScaleRewrite::Rewrite(spec, mPulse.GetScale(),
                                            TSpriteScaleRewrite::kKeepPlacing |
                                                TSpriteScaleRewrite::kKeepBlendMode |
                                                TSpriteScaleRewrite::kKeepAlpha);
        // Leaving here spares the blend mode and alpha from the ordinary rewrite below, which
        // resets both.
        if (step == TSpriteScaleXCounter::kReachedAndDone) return false;
    }
    spec = TSpriteScaleRewrite::Rewrite(spec, mPulse.GetScale(), TSpriteScaleRewrite::kKeepPlacing);
    return true;
}
