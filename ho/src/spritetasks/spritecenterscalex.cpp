/*
 * The constructor builds the glow child, Animate feeds step times to the pulse counter and
 * rebuilds the glow's draw spec from the counter's scale, and the destructor detaches the child.
 * The sprite's own draw spec is only left in place, never written. Without a glow the counter
 * still runs, so the task lasts equally long.
 */
#include "spritetasks/spritecenterscalex.h"

#include <utility>

#include "core/anim/animatedsprite.h"
#include "core/base/debug.h"
#include "core/render/renderer.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "spritetasks/spritescalerewrite.h"

TSpriteCenterScaleX::TSpriteCenterScaleX(boost::shared_ptr<TSprite> sprite, float target, float speed,
                                         unsigned int count)
    : mSprite(std::move(sprite)), mPulse(target, speed, count) {
    bool const animated = static_cast<bool>(mSprite->GetCast<TAnimatedSprite>());
    if (!mSprite->mTexture && !animated) {
        WriteDbg("TSpriteCenterScaleX: the sprite has no picture to glow with");
        return;
    }
    mGlow = TSprite::Create(0, mSprite->mTexture);
    mGlow->mDrawSpec.mBlendMode = TRenderer::kBlendAdditiveAlpha;
    if (!animated) {
        // Integer halves: a texture 65 wide puts the glow at x 32.
        unsigned int const halfWidth = mSprite->mTexture->GetWidth() / 2;
        unsigned int const halfHeight = mSprite->mTexture->GetHeight() / 2;
        mGlow->mDrawSpec.mMatrix[2] =
            TVec3(static_cast<float>(halfWidth), static_cast<float>(halfHeight), 1.0f);
    }
    mSprite->AddChild(mGlow);
}

TSpriteCenterScaleX::~TSpriteCenterScaleX() {
    if (mGlow) mSprite->RemoveChild(mGlow);
    NotifyPapa();
}

bool TSpriteCenterScaleX::Animate() {
    float dt;
    if (!mSteps.Step(*this, &dt)) return true;
    TSpriteScaleXCounter::EStep const step = mPulse.Step(dt);
    // A rewrite starts from blend mode -1, so without kKeepBlendMode the glow would lose its
    // additive blending on the first timed step.
    unsigned int const ordinary = TSpriteScaleRewrite::kKeepPlacing | TSpriteScaleRewrite::kKeepBlendMode;
    if (step != TSpriteScaleXCounter::kMoving) {
        if (mGlow) {
            mGlow->mDrawSpec = TSpriteScaleRewrite::Rewrite(mGlow->mDrawSpec, mPulse.GetScale(),
                                                            ordinary | TSpriteScaleRewrite::kKeepAlpha);
        }
        if (step == TSpriteScaleXCounter::kReachedAndDone) return false;
    }
    // When the pulse goes on after a reach, this second rewrite sets the alpha back to 1.
    if (mGlow) mGlow->mDrawSpec = TSpriteScaleRewrite::Rewrite(mGlow->mDrawSpec, mPulse.GetScale(), ordinary);
    return true;
}
