/*
 * Runs the hint button as two animations stepped by Update: the picture's alpha, driven by the
 * string in mState, and a glow value that sets both the glow's alpha and its scale. The indicator
 * calls SetActive once its bar is full; pointer moves then choose which pulse runs, and a press
 * that yields a hint starts both fades and the bar's draining. From that press until the next
 * SetActive, mActive keeps both mouse handlers inert.
 */
#include "hints/butterflybutton.h"

#include "base/resourcemanager.h"
#include "core/math/vec3.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "hints/butterflyindicator.h"
#include "hints/hintsystem.h"

TButterflyButton::TButterflyButton(THintSystem* hints, TButterflyIndicator* indicator)
    : mRoot(TSprite::Create(0)), mHintSystem(hints), mIndicator(indicator) {
    TResourceManager* resources = TResourceManager::GetInstance();
    mPicture = TSprite::Create(0, resources->GetTexture("gui.hintsystem.b_hint_1.png"));
    mPicture->mDrawSpec.mMatrix[2] = TVec3(42.0f, 7.0f, 1.0f);
    mPicture->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    mPicture->mDrawSpec.mFlags |= TDrawSpec::kUseCenter;
    mPicture->mDrawSpec.mAlpha = 0.0f;
    mRoot->AddChild(mPicture);
    mGlow = TSprite::Create(1, resources->GetTexture("gui.hintsystem.b_hint_glow.png"));
    mGlow->mDrawSpec.mMatrix[2] = TVec3(94.0f, 46.0f, 1.0f);
    mGlow->mDrawSpec.mAlpha = 0.0f;
    mRoot->AddChild(mGlow);
    mState = indicator && indicator->mCharged ? "Visible" : "NotVisible";
}

TButterflyButton::~TButterflyButton() {
    mRoot->RemoveChildren();
    mPicture.reset();
    mGlow.reset();
    mRoot.reset();
}

void TButterflyButton::SetActive(bool) {
    mActive = true;
    mIdlePulse = true;
    mState = "Appear";
}

// The value breathes between the bounds: turning at each, clamped to the one it heads for.
void TButterflyButton::Pulse(float max, float min, float speed, float dt) {
    mGlowDirty = true;
    // The turn is tested before the step, so a value outside the bounds glides into them instead
    // of jumping. If the pointer arrives while the glow is falling at 0.2, the hover minimum of
    // 0.5 turns it upwards.
    if (mRising && mGlowValue >= max) mRising = false;
    if (!mRising && mGlowValue <= min) mRising = true;
    mGlowValue += (mRising ? 1.0f : -1.0f) * speed * dt;
    if (mRising && mGlowValue > max) mGlowValue = max;
    if (!mRising && mGlowValue < min) mGlowValue = min;
}

void TButterflyButton::Update(float dt) {
    if (mIdlePulse) Pulse(mIdleMax, mIdleMin, mIdleSpeed, dt);
    if (mHoverPulse) Pulse(mHoverMax, mHoverMin, mHoverSpeed, dt);
    // Comes after the pulses and switches them off, so they cannot pull against the fade on later
    // frames.
    if (mGlowFadeOut) {
        mIdlePulse = false;
        mHoverPulse = false;
        mGlowDirty = true;
        mGlowValue -= 2.0f * mHoverSpeed * dt;
        if (mGlowValue <= 0.0f) {
            mGlowValue = 0.0f;
            mGlowFadeOut = false;
        }
    }
    if (mGlowDirty) {
        mGlowDirty = false;
        mGlow->mDrawSpec.mAlpha = mGlowValue;
        // The matrix is rebuilt each time so that the scale does not compound from frame to frame,
        // which is why the translation is saved and put back. A glow of 0 gives scale 0.9, a glow
        // of 1 gives 1.0.
        TVec3 const translation = mGlow->mDrawSpec.mMatrix[2];
        mGlow->mDrawSpec.mMatrix = TMat3();
        mGlow->mDrawSpec.mMatrix.Scale(mGlowValue / 10.0f + 0.9f);
        mGlow->mDrawSpec.mMatrix[2] = translation;
    }
    float& alpha = mPicture->mDrawSpec.mAlpha;
    if (mState == "Disappear") {
        alpha -= 2.0f * dt;
        if (alpha < 0.0f) {
            alpha = 0.0f;
            mState = "NotVisible";
        }
    } else if (mState == "NotVisible") {
        alpha = 0.0f;
    } else if (mState == "Visible") {
        alpha = 1.0f;
    } else if (mState == "Appear") {
        alpha += 2.0f * dt;
        if (alpha > 1.0f) {
            alpha = 1.0f;
            mState = "Visible";
        }
    }
}

bool TButterflyButton::OnMouseMove(TPoint const& point) {
    if (!mActive) return false;
    bool const over = mPicture->HitTest(point, TDrawSpec(), 10, -1);
    mHoverPulse = over;
    mIdlePulse = !over;
    return over;
}

bool TButterflyButton::OnMouseDown(TPoint const& point) {
    if (!mActive) return false;
    // The picture is tried only if the caption gave nothing, so one press gives at most one hint.
    // When UseHint refuses, the button stays active and the bar stays full.
    bool given = mIndicator && mIndicator->OnMouseDown(point);
    if (!given && mPicture->HitTest(point, TDrawSpec(), 10, -1))
        given = mHintSystem && mHintSystem->UseHint();
    if (given) {
        mState = "Disappear";
        if (mIndicator) mIndicator->StartDraining();
        mGlowFadeOut = true;
        mActive = false;
    }
    return false;
}
