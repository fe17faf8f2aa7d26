/*
 * Drives the spark from a phase counted in turns: Update adds to it, ApplyChanges wraps it and
 * sets the spark's scale and alpha from GetPulse. The glow shares only the visibility.
 */
#include "puzzles/lightzone/celllight.h"

#include "core/math/vec3.h"
#include "core/render/renderer.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"

TCellLight::TCellLight(boost::shared_ptr<TTexture> spark, boost::shared_ptr<TTexture> glow) {
    mSpark = TSprite::Create(0, spark);
    mSpark->mDrawSpec.mBlendMode = TRenderer::kBlendAdditiveAlpha;
    mRoot = TSprite::Create(0);
    mGlow = TSprite::Create(0, glow);
    mGlow->mDrawSpec.mBlendMode = TRenderer::kBlendAdditiveAlpha;
    mGlow->mDrawSpec.mAlpha = 0.95f;
    mRoot->AddChild(mGlow);
    mRoot->AddChild(mSpark);
    ApplyChanges();
}

TCellLight::~TCellLight() {
    mRoot->RemoveChildren();
}

void TCellLight::SetVisible(bool visible) {
    mSpark->SetVisible(visible);
    mGlow->SetVisible(visible);
}

bool TCellLight::IsVisible() const {
    return mSpark->mVisible && mGlow->mVisible;
}

void TCellLight::SetPhase(float phase) {
    mPhase = phase;
    ApplyChanges();
}

void TCellLight::Update(float seconds) {
    if (!mPulsing) return;
    mPhase += seconds * mPhaseSpeed;
    ApplyChanges();
}

float TCellLight::GetPulse() const {
    if (mPhase <= 0.25f) return 4.0f * mPhase;
    if (mPhase <= 0.5f) return 1.0f - 4.0f * (mPhase - 0.25f);
    return 0.0f;
}

void TCellLight::ApplyChanges() {
    while (mPhase > 1.0f) mPhase -= 1.0f;
    float const pulse = GetPulse();
    TVec3 const place = mSpark->mDrawSpec.mMatrix[2];
    // Starts from a fresh matrix, as scaling the old one would multiply the sizes tick after tick.
    mSpark->mDrawSpec.mMatrix = TMat3();
    mSpark->mDrawSpec.mMatrix.Scale(pulse);
    mSpark->mDrawSpec.mMatrix[2] = place;
    mSpark->mDrawSpec.mAlpha = pulse;
}
