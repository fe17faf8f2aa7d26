/*
 * Advances a charge, counted in pixels of the bar picture, that decides how much of the picture is
 * shown and how opaque it is. Two flags take turns: reaching the full width ends charging and
 * activates the button, StartDraining reverses the direction, and reaching zero starts charging
 * again. The caption is a separate sprite whose clicks go straight to the hint system.
 */
#include "hints/butterflyindicator.h"

#include "base/resourcemanager.h"
#include "base/texttexture.h"
#include "base/texturerefreshtask.h"
#include "core/base/debug.h"
#include "core/math/rect.h"
#include "core/math/vec3.h"
#include "core/platform/platform.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/text/stringtable.h"
#include "core/texture/texture.h"
#include "hints/butterflybutton.h"
#include "hints/hintsystem.h"

TButterflyIndicator::TButterflyIndicator(THintSystem* hints, TButterflyButton* button)
    : mRoot(TSprite::Create(0)),
      mHintSystem(hints),
      mCaption(TSprite::Create(3)),
      mButton(button),
      mRefreshTask(new TTextureRefreshTask(this)) {
    boost::shared_ptr<TTexture> bar =
        TResourceManager::GetInstance()->GetTexture("gui.hintsystem.hint_ind.png");
    if (!bar)
        WriteDbg("Hint button: no picture \"gui.hintsystem.hint_ind.png\"; the recharge bar stays empty");
    mBar = TSprite::Create(0, bar);
    mBar->mDrawSpec.mMatrix[2] = TVec3(10.0f, 87.0f, 1.0f);
    mBar->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    mBar->mDrawSpec.mFlags |= TDrawSpec::kUseSourceRect | TDrawSpec::kUseCenter;
    mBar->mDrawSpec.mSourceRect = TURect(0, 0, 0, 0);
    mBar->mDrawSpec.mAlpha = 0.0f;
    mRoot->AddChild(mBar);
    mCaption->mDrawSpec.mMatrix[2] = TVec3(95.0f, 96.0f, 1.0f);
    mRoot->AddChild(mCaption);
    RefreshTexture();
    // Without the picture the bar still takes its 40 seconds, one pixel wide.
    mFull = bar ? static_cast<float>(bar->GetWidth()) : 1.0f;
    mHeight = bar ? static_cast<float>(bar->GetHeight()) : 0.0f;
    // A bar 200 pixels wide charges at 5 pixels a second and drains at 600, so both times are the
    // same whatever the width.
    mChargeSpeed = mFull / kChargeSeconds;
    mDrainSpeed = mFull * 3.0f;
    TPlatform::GetInstance()->AdoptTextureRefreshListener(mRefreshTask);
}

TButterflyIndicator::~TButterflyIndicator() {
    // The platform has to let go of the task before it is deleted, or it would be left holding a
    // dangling pointer.
    if (TPlatform* platform = TPlatform::GetInstance()) platform->OrphanTextureRefreshListener(mRefreshTask);
    delete mRefreshTask;
    mRoot->RemoveChildren();
    mBar.reset();
    mCaption.reset();
    mRoot.reset();
}

void TButterflyIndicator::Update(float dt) {
    if (mCharging) {
        mDirty = true;
        mCharge += dt * mChargeSpeed;
        // Dividing by mFull turns pixels into a fraction, so opacity keeps step with the width:
        // 0.5 after 20 seconds. This is why a missing picture sets mFull to 1 and not 0.
        mBarAlpha += dt * mChargeSpeed / mFull;
        if (mBarAlpha > 1.0f) mBarAlpha = 1.0f;
        if (mCharge >= mFull) {
            mCharge = mFull;
            // Clearing mCharging here makes SetActive run once per fill, not on every frame the
            // bar stands full.
            mCharging = false;
            mCharged = true;
            if (mButton) mButton->SetActive(true);
        }
    }
    if (mDraining) {
        mDirty = true;
        mCharge -= dt * mDrainSpeed;
        mBarAlpha -= dt * mDrainSpeed / mFull;
        if (mBarAlpha < 0.0f) mBarAlpha = 0.0f;
        if (mCharge <= 0.0f) {
            mCharge = 0.0f;
            mDraining = false;
            mCharged = false;
            mCharging = true;
        }
    }
    if (mDirty) {
        mDirty = false;
        // The charge is cut down to whole pixels: 12.9 shows 12 columns.
        mBar->mDrawSpec.mSourceRect = TURect(0, 0, static_cast<uint32_t>(static_cast<int>(mCharge)),
                                             static_cast<uint32_t>(static_cast<int>(mHeight)));
        mBar->mDrawSpec.mAlpha = mBarAlpha;
    }
}

bool TButterflyIndicator::OnMouseDown(TPoint const& point) {
    if (!mCaption->mTexture || !mCaption->HitTest(point, TDrawSpec(), 10, -1)) return false;
    return mHintSystem && mHintSystem->UseHint();
}

void TButterflyIndicator::StartDraining() {
    mDraining = true;
    // With both flags set, Update would add and subtract in the same frame.
    mCharging = false;
    mCharged = false;
}

void TButterflyIndicator::RefreshTexture() {
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    // Without a platform or a string table the label itself becomes the caption's text.
    str const text = strings ? strings->GetString("HINT_text") : str("HINT_text");
    mCaption->SetTexture(GetTextTexture(text, TRect(0, 0, 169, 19), 18, TColor(1.0f, 1.0f, 1.0f, 1.0f), 5,
                                        "fonts/georgia.mvec"));
}
