#include "frontend/quit.h"

#include "core/asset/assetmap.h"
#include "core/render/begin2d.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/widgets/image.h"
#include "core/window/windowanim.h"
#include "core/window/windowmanager.h"
#include "core/window/windowstyle.h"
#include "frontend/dialogmotion.h"
#include "hud/overlaycursor.h"
#include "ui/windowfader.h"

VELMORA_WINDOW_FACTORY(TQuit)

char const* const TQuit::kBackground = "images/gui/menu/menu_2";

TQuit::TQuit() : mBackground(TSprite::Create(0)), mGlobals(this) {
    if (OverlayCursor* cursor = OverlayCursor::overlayCursor) {
        cursor->FlushZones();
        cursor->CleanText();
        cursor->ClearHand();
    }
    {
        // The sprite keeps the texture; the map goes with this block.
        TAssetMap assets;
        assets.mAutoLoad = true;
        mBackground->SetTexture(assets.GetTexture(kBackground));
    }
    mBackground->mDrawSpec.mFlags |= TDrawSpec::kUseCenter;
    mBackground->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    mGlobals.Bind("ChangeQuitAlpha", this, &TQuit::ChangeAlpha);
    mGlobals.Bind("CloseMe", this, &TQuit::CloseMe);
    mGlobals.Bind("CloseEverything", this, &TQuit::CloseEverything);
}

TQuit::~TQuit() {
    mGlobals.Release();
    if (mCaptured) {
        if (TWindowManager* windows = TWindowManager::GetInstance()) windows->RemoveMouseListener(this);
    }
}

uint32_t TQuit::AnimationTime() {
    TWindowAnim* anim = GetWindowAnim();
    return anim ? anim->GetTime() : TPlatform::Timer();
}

void TQuit::Init(TWindowStyle&) {
    StartWindowAnimation(13, true, true, false);
    mLastTime = AnimationTime();
    mParentImage = TWindow::GetCast<TImage>(GetParent());
    if (mParentImage) mParentImage->SetAlpha(0.0f);
}

void TQuit::PostChildrenInit(TWindowStyle& style) {
    TWindow::PostChildrenInit(style);
    SetAlpha(0.0f);
}

void TQuit::SetAlpha(float alpha) {
    mAlpha = alpha;
    mBackground->mDrawSpec.mAlpha = alpha;
    TWindowFader fader;
    fader.mAlpha = alpha;
    ForEachChild(&fader, false);
    if (mParentImage) mParentImage->SetAlpha(alpha);
}

void TQuit::ChangeAlpha(float alpha) {
    mFading = true;
    mTargetAlpha = alpha;
}

void TQuit::CloseMe() {
    if (mCloseSent) return;
    mFading = true;
    mTargetAlpha = 0.0f;
    mCloseWhenFaded = true;
}

void TQuit::CloseEverything() {
    TDialogGlobals::Run("PostMessage( CreateNamedMessage( kQuitNow, 'Quit' ) );");
}

bool TQuit::OnTaskAnimate() {
    uint32_t const now = AnimationTime();
    float const dt =
        static_cast<float>(now - mLastTime) / 1000.0f;  // unsigned: a wrapped clock still gives the step
    mLastTime = now;
    TWindowManager::InvalidateCurrentScreen();
    if (mFading) {
        if (mAlpha != mTargetAlpha) {
            SetAlpha(dialogmotion::MoveTowards(mAlpha, mTargetAlpha, dt * kFadeSpeed));
        } else {
            mFading = false;
            if (mCloseWhenFaded && !mCloseSent) {
                mCloseSent = true;
                TDialogGlobals::Run("CloseWindow()");
            }
            SetAlpha(mAlpha);
        }
    }
    return true;
}

void TQuit::Draw() {
    TBegin2d block;
    mBackground->Draw(TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f), -1);
}

bool TQuit::OnMouseDown(TPoint const& point) {
    if (!dialogmotion::InTitleArea(point)) return false;
    mPressPoint = point;
    mCaptured = true;
    if (TWindowManager* windows = TWindowManager::GetInstance()) windows->AddMouseListener(this);
    return true;
}

bool TQuit::OnMouseUp(TPoint const&) {
    if (mCaptured) OnMouseLeave();
    return true;
}

bool TQuit::OnMouseMove(TPoint const&) {
    return false;
}

bool TQuit::OnMouseLeave() {
    if (!mCaptured) return false;
    mCaptured = false;
    if (TWindowManager* windows = TWindowManager::GetInstance()) windows->RemoveMouseListener(this);
    return true;
}
