/*
 * Shows a fading dialog body and answers its script calls, Escape and presses on its title. The
 * constructor loads the picture and binds the Lua functions, Init starts the animation, and
 * PostChildrenInit sets the starting alpha. Fade requests go to dialogmotion, and OnTaskAnimate
 * advances the fade tick by tick. mCaptured links the mouse methods and the destructor.
 */
#include "frontend/quit.h"

#include "base/gametime.h"
#include "core/asset/assetmap.h"
#include "core/platform/event.h"
#include "core/render/begin2d.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/widgets/image.h"
#include "core/window/modalwindow.h"
#include "core/window/windowanim.h"
#include "core/window/windowmanager.h"
#include "core/window/windowstyle.h"
#include "cursor/overlaycursor.h"
#include "frontend/dialogmotion.h"

VELMORA_WINDOW_FACTORY(TQuit)

char const* const TQuit::kBackground = "images/gui/menu/menu_2";

TQuit::TQuit() : mBackground(TSprite::Create(0)), mGlobals("the quit dialog") {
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
    // Keys reach the window from the start: Escape dismisses the question.
    TWindowManager* windows = TWindowManager::GetInstance();
    if (TModalWindow* top = windows ? windows->GetTopModalWindow() : nullptr) top->SetDefaultFocus(this);
}

// The Lua functions are bound to this object, so they are released first, while its fields still
// exist. A dialog closed while its title is held gives the capture back here.
TQuit::~TQuit() {
    mGlobals.Release();
    dialogmotion::ReleaseTitle(this, mCaptured);
}

void TQuit::Init(TWindowStyle&) {
    StartWindowAnimation(kGameTickMs, true, true, false);
    // The first tick measures its length from this moment.
    mLastTime = dialogmotion::AnimationTime(this);
    mParentImage = TWindow::GetCast<TImage>(GetParent());
    if (mParentImage) mParentImage->SetAlpha(0.0f);
}

void TQuit::PostChildrenInit(TWindowStyle& style) {
    TWindow::PostChildrenInit(style);
    // The alpha reaches the child texts and pictures too, so it is set only once they are built;
    // Init would be too early.
    SetAlpha(0.0f);
}

void TQuit::SetAlpha(float alpha) {
    dialogmotion::SetBodyAlpha(*this, alpha);
}

void TQuit::ChangeAlpha(float alpha) {
    dialogmotion::FadeTo(*this, alpha);
}

void TQuit::CloseMe() {
    dialogmotion::FadeToClose(*this);
}

void TQuit::CloseEverything() {
    TDialogGlobals::Run("PostMessage( CreateNamedMessage( kQuitNow, 'Quit' ) );");
}

bool TQuit::OnTaskAnimate() {
    float const dt = dialogmotion::TickSeconds(this, mLastTime);
    TWindowManager::InvalidateCurrentScreen();
    // At 2.5 a second, a tick of 0.02 s gives a step of 0.05, and a full fade from 0 to 1 takes
    // 0.4 s.
    dialogmotion::FadeStep(*this, dt * kFadeSpeed);
    return true;
}

void TQuit::Draw() {
    TBegin2d block;
    mBackground->Draw(TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f), -1);
}

bool TQuit::OnMouseDown(TPoint const& point) {
    if (!dialogmotion::CaptureTitle(this, point, mCaptured)) return false;
    mPressPoint = point;
    return true;
}

bool TQuit::OnMouseUp(TPoint const&) {
    // The capture ends the same way whether the button comes up or the pointer leaves.
    if (mCaptured) OnMouseLeave();
    return true;
}

bool TQuit::OnMouseMove(TPoint const&) {
    return false;
}

bool TQuit::OnMouseLeave() {
    return dialogmotion::ReleaseTitle(this, mCaptured);
}

bool TQuit::OnKeyDown(char key, unsigned) {
    if (key != TEvent::kEscape) return false;
    CloseMe();
    return true;
}
