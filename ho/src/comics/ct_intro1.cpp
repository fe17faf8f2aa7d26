#include "comics/ct_intro1.h"

#include <cmath>
#include <utility>

#include "base/vecangle.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"

TCT_Intro1::TCT_Intro1(boost::shared_ptr<TSprite> layer, boost::shared_ptr<TSprite> swingA,
                       boost::shared_ptr<TSprite> swingB, boost::shared_ptr<TSprite> slide)
    : mLayer(std::move(layer)),
      mSwingA(std::move(swingA)),
      mSwingB(std::move(swingB)),
      mSlide(std::move(slide)) {
    PrepareSwing(mSwingA, mSwingAPosition);
    PrepareSwing(mSwingB, mSwingBPosition);
}

TCT_Intro1::~TCT_Intro1() {
    NotifyPapa();
}

void TCT_Intro1::PrepareSwing(boost::shared_ptr<TSprite> const& sprite, TVec2 position) {
    if (!sprite) return;
    TDrawSpec& spec = sprite->mDrawSpec;
    spec.mFlags |= TDrawSpec::kUseCenter;
    unsigned int const width = sprite->mTexture ? sprite->mTexture->GetWidth() : 0;
    unsigned int const height = sprite->mTexture ? sprite->mTexture->GetHeight() : 0;
    // The wheel turns about a point just below its bottom edge.
    spec.mCenter = TVec2(static_cast<float>(width / 2), static_cast<float>(height + 5));
    spec.mMatrix[2] = TVec3(position.x, position.y, 1.0f);
}

void TCT_Intro1::SetSpriteRotation(boost::shared_ptr<TSprite> sprite, float angle) {
    if (!sprite) return;
    TMat3& matrix = sprite->mDrawSpec.mMatrix;
    TVec3 const translation = matrix[2];
    matrix = TMat3();
    matrix[2] = translation;
    matrix.Rotate(angle);
}

bool TCT_Intro1::Animate() {
    uint32_t const now = GetTaskTime();
    if (!mStarted) {
        mNow = mPrevious = now;
        mStarted = true;
        if (mLayer) {
            mStartX = mLayer->mDrawSpec.mMatrix[2].x;
            mStartY = mLayer->mDrawSpec.mMatrix[2].y;
        }
        mProgress = 0.0f;
        return true;
    }
    float const dt = static_cast<float>(now - mPrevious) / 1000.0f;
    mNow = now;
    mProgress += dt / mPeriod;
    if (mProgress >= 1.0f) mProgress = 0.0f;

    float swing = 0.0f;
    Div_f(mProgress, 1.0f / static_cast<float>(mSwingsPerPeriod), &swing);
    float const angle = mSwingAmplitude * std::sin(6.2831853f * swing);
    SetSpriteRotation(mSwingA, angle);
    SetSpriteRotation(mSwingB, angle);

    float slide = 0.0f;
    Div_f(mProgress, 1.0f / static_cast<float>(mSlidesPerPeriod), &slide);
    if (mSlide)
        mSlide->mDrawSpec.mMatrix[2] =
            TVec3(mSlideStart.x + slide * mSlideTravel.x, mSlideStart.y + slide * mSlideTravel.y, 1.0f);

    if (mLayer) {
        float const u = 1.0f - 2.0f * mProgress;
        float const bob = u >= 0.0f ? u - 1.0f : -1.0f - u;
        mLayer->mDrawSpec.mMatrix[2] = TVec3(mStartX + 20.0f * bob, mStartY + 10.0f * bob, 1.0f);
    }
    mPrevious = now;
    return mRepeat;
}
