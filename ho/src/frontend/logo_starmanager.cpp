/*
 * Draws a ring of star sprites in towards its centre while turning it. Init builds the stars under
 * the parent sprite and starts the run; after that each Process call advances one shared progress
 * from 0 to 1 and places every star from its own start radius and angle. Process and SetAlhpa skip
 * stars that are not built yet.
 */
#include "frontend/logo_starmanager.h"

#include <cmath>

#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"

TLogo_StarManager::TLogo_StarManager() = default;
TLogo_StarManager::~TLogo_StarManager() = default;

void TLogo_StarManager::Init(boost::shared_ptr<TSprite> parent) {
    mParent = parent;
    mSpeed = 1.0f / 3.0f;
    mProgress = 0.0f;
    mCentreX = 536.0f;
    mCentreY = 331.0f;
    mTurn = 0.7853982f;
    mStarTexture = TTexture::Get("logo/logo2/star");
    if (!mStarTexture) WriteDbg("Logo: the star picture logo/logo2/star is missing; the stars stay empty");
    for (int i = 0; i < kStarCount; ++i) {
        mStars[i] = std::make_unique<TLogo_Star>();
        // Set before the star's Init, which creates the sprite from it.
        mStars[i]->mTexture = mStarTexture;
        boost::shared_ptr<TSprite> sprite = mStars[i]->Init(i + 1, mCentreX, mCentreY);
        if (mParent) mParent->AddChild(sprite);
    }
    mRunning = true;
}

bool TLogo_StarManager::Process(float dt) {
    // At a speed of 1/3 a dt of 0.5 s adds 1/6, so the run takes three seconds.
    mProgress += dt * mSpeed;
    float const turn = mProgress * mTurn;
    if (mProgress >= 1.0f) {
        mProgress = 1.0f;
        mRunning = false;
    }
    for (std::unique_ptr<TLogo_Star> const& star : mStars) {
        if (!star) continue;
        star->Radial2Decard(star->mRadius + mProgress * star->mRadiusDelta, star->mAngle + turn);
    }
    return mRunning;
}

void TLogo_StarManager::SetAlhpa(float alpha) {
    for (std::unique_ptr<TLogo_Star> const& star : mStars)
        if (star) star->SetAlpha(alpha);
}

boost::shared_ptr<TSprite> TLogo_StarManager::TLogo_Star::Init(int index, float centreX, float centreY) {
    mCentreX = centreX;
    mCentreY = centreY;
    mSprite = TSprite::Create(0, mTexture);
    mSprite->mDrawSpec.mMatrix[0].x = 2.0f;
    mSprite->mDrawSpec.mMatrix[1].y = 2.0f;
    mRadius = GetRandomRange(100.0f, 250.0f);
    // The change over the whole run, -95 % of the radius: 200 gives -190, which leaves 10 at
    // progress 1.
    mRadiusDelta = 0.05f * mRadius - mRadius;
    // 2 pi / 30, or 12 degrees a star; index 1 starts at 12 degrees and index 30 closes the
    // circle.
    mAngle = static_cast<float>(index) * 0.20943952f;
    Radial2Decard(mRadius, mAngle);
    return mSprite;
}

void TLogo_StarManager::TLogo_Star::Radial2Decard(float radius, float angle) {
    if (!mSprite) return;
    mSprite->mDrawSpec.mMatrix[2].x = mCentreX + radius * std::cos(angle);
    mSprite->mDrawSpec.mMatrix[2].y = mCentreY + radius * std::sin(angle);
}

float TLogo_StarManager::TLogo_Star::GetRandomRange(float low, float high) {
    // 100 to 250 gives 150000 steps, so a roll of 150007 leaves 7 and returns 100.007. The cap
    // keeps the conversion within uint32_t.
    float const span = (high - low) * 1000.0f;
    // A reversed or empty range (or NaN) has no steps.
    uint32_t const steps = span >= 4.0e9f ? 4000000000u : span >= 1.0f ? static_cast<uint32_t>(span) : 0u;
    if (steps == 0) return low;
    TPlatform* platform = TPlatform::GetInstance();
    uint32_t const roll = platform ? platform->Rand() : 0u;
    return low + static_cast<float>(roll % steps) / 1000.0f;
}

void TLogo_StarManager::TLogo_Star::SetAlpha(float alpha) {
    if (mSprite) mSprite->mDrawSpec.mAlpha = alpha;
}
