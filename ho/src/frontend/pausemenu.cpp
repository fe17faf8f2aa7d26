/*
 * Slides the pause dialog in and out as a chain of steps driven by OnTaskAnimate. SlideStep raises
 * mAlpha, which sets both the window's vertical place and the parent picture's alpha, and on
 * arrival starts the pause bar's fade in BarStep. Closing runs the chain backwards: CloseMe fades
 * the bar out, BarStep then turns the slide round, and SlideStep calls Finish when it has ended.
 * Slider messages change the effects volume at once and give the music a target that BarStep
 * glides to; SaveVolumes stores both levels.
 */
#include "frontend/pausemenu.h"

#include <cmath>

#include "ambience/ambientsystem.h"
#include "base/gametime.h"
#include "base/resourcemanager.h"
#include "core/base/debug.h"
#include "core/render/begin2d.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/widgets/image.h"
#include "core/widgets/slider.h"
#include "core/window/message.h"
#include "core/window/modalwindow.h"
#include "core/window/windowanim.h"
#include "core/window/windowmanager.h"
#include "core/window/windowstyle.h"
#include "cursor/overlaycursor.h"
#include "frontend/dialogmotion.h"
#include "frontend/dialogvolumes.h"
#include "frontend/settings.h"
#include "soundsystem/soundsystem.h"
#include "ui/windowfader.h"

VELMORA_WINDOW_FACTORY(TPauseMenu)

char const* const TPauseMenu::kPauseBarName = "poloska pausi";

TPauseMenu::TPauseMenu() : mBackground(TSprite::Create(0)), mGlobals("the pause dialog") {
    if (OverlayCursor* cursor = OverlayCursor::overlayCursor) {
        cursor->FlushZones();
        cursor->CleanText();
        cursor->ClearHand();
    }
    // The place SlideStep gives for an alpha of 0, so the first tick does not jump.
    SetWindowPos(0, kSlideHeight);
    TResourceManager* resources = TResourceManager::PeekInstance();
    boost::shared_ptr<TTexture> background = resources ? resources->GetTexture("MMButton_0") : nullptr;
    if (!background) WriteDbg("Pause menu: no picture \"MMButton_0\" in the loaded resource groups");
    mBackground->SetTexture(background);
    mBackground->mDrawSpec.mFlags |= TDrawSpec::kUseCenter;
    mBackground->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    mBackground->mDrawSpec.mMatrix[2] = TVec3(0.0f, 578.0f, 1.0f);
    mGlobals.Bind("ChangeOptionsAlpha", this, &TPauseMenu::ChangeAlpha);
    mGlobals.Bind("CloseMe", this, &TPauseMenu::CloseMe);
    mGlobals.Bind("SaveVolumes", this, &TPauseMenu::SaveVolumes);
    mGlobals.Bind("ToggleFullScreen", this, &TPauseMenu::ToggleFullScreen);
    // Keys reach the window from the start: Escape closes it.
    TWindowManager* windows = TWindowManager::GetInstance();
    if (TModalWindow* top = windows ? windows->GetTopModalWindow() : nullptr) top->SetDefaultFocus(this);
}

TPauseMenu::~TPauseMenu() {
    mGlobals.Release();
    dialogmotion::ReleaseTitle(this, mCaptured);
}

void TPauseMenu::Init(TWindowStyle& style) {
    StartWindowAnimation(kGameTickMs, true, true, false);
    SetName(style.GetString("name", str()));
    mParentImage = TWindow::GetCast<TImage>(GetParent());
    // The bar hangs beside the parent picture, hence the search from the grandparent. When it is
    // not found, SetPauseAlpha does nothing, but BarStep still counts its fade, so closing works
    // all the same.
    if (TWindow* grandparent = GetParent() ? GetParent()->GetParent() : nullptr) {
        mPauseBar = TWindow::GetCast<TImage>(grandparent->GetChildWindow(kPauseBarName, -1));
    }
    if (mParentImage) mParentImage->SetAlpha(0.0f);
    SetPauseAlpha(0.0f);
    mGlobals.Bind(str("Close_") + GetName(), this, &TPauseMenu::CloseMe);
}

void TPauseMenu::PostChildrenInit(TWindowStyle& style) {
    TWindow::PostChildrenInit(style);
    mAlpha = 0.0f;
    if (mParentImage) mParentImage->SetAlpha(0.0f);
    mLastTime = dialogmotion::AnimationTime(this);
    if (TSettings::IsFullScreen()) TDialogVolumes::SetButtonOn(this, "fullscreen", true);
    if (TDialogVolumes::UserInt("soundoff", 0) == 1) TDialogVolumes::SetButtonOn(this, "muteall", true);
    if (TSlider* sfx = TDialogVolumes::FindSlider(this, "sfxlevelslider")) {
        sfx->SetValue(static_cast<float>(TDialogVolumes::UserInt("soundlevel", 750) / 1000.0), false);
    }
    if (TSlider* music = TDialogVolumes::FindSlider(this, "musiclevelslider")) {
        music->SetValue(static_cast<float>(TDialogVolumes::UserInt("musiclevel", 750) / 1000.0), false);
        // Where the first glide starts: the stored level rather than 0.
        mMusicVolume = music->GetValue();
    }
}

void TPauseMenu::SetPauseAlpha(float alpha) {
    if (!mPauseBar) return;
    TWindowFader fader;
    fader.mAlpha = alpha;
    mPauseBar->ForEachChild(&fader, false);
    // The fader goes to the windows below the bar; the bar's own alpha is set here.
    mPauseBar->SetAlpha(alpha);
}

void TPauseMenu::ChangeAlpha(float alpha) {
    dialogmotion::FadeTo(*this, alpha);
}

// Only starts the closing; the slide back and Finish follow from BarStep. If the bar is still at
// 0, its fade out ends on its first step. A repeated call runs the same steps again, but Finish
// acts only once.
void TPauseMenu::CloseMe() {
    mBarFadingIn = false;
    mBarFadingOut = true;
}

bool TPauseMenu::OnKeyDown(char key, unsigned) {
    if (key != TEvent::kEscape) return false;
    // Back to the game as "Resume" goes: the volumes set here are kept.
    SaveVolumes();
    CloseMe();
    return true;
}

int TPauseMenu::ToggleFullScreen() {
    return gSettings ? gSettings->ToggleFullScreen() : TSettings::kSwitchDone;
}

bool TPauseMenu::OnMessage(TMessage* message) {
    str const& name = message->GetName();
    if (message->GetType() == TMessage::kButtonPress && name == "fullscreen") {
        // The switch shows the mode in force, also after a refused switch.
        TDialogVolumes::SetButtonOn(this, "fullscreen", TSettings::IsFullScreen());
        return true;
    }
    if (message->GetType() != TMessage::kSliderValChanged) return false;
    TSlider* slider = TDialogVolumes::FindSlider(this, name.c_str());
    if (!slider) return false;
    if (name == "sfxlevelslider") {
        TDialogVolumes::SetTypeVolume(TSettings::kGameSounds, slider->GetValue());
        TDialogVolumes::SetTypeVolume(TSettings::kUngroupedSounds, slider->GetValue());
        TDialogVolumes::RestoreMusicThenSounds();
        return true;
    }
    if (name == "musiclevelslider") {
        mMusicTarget = slider->GetValue();
        mMusicGliding = true;
        return true;
    }
    return false;
}

void TPauseMenu::SaveVolumes() {
    if (TSlider* sfx = TDialogVolumes::FindSlider(this, "sfxlevelslider")) {
        TDialogVolumes::StoreLevel("soundlevel", sfx->GetValue());
    }
    if (TSlider* music = TDialogVolumes::FindSlider(this, "musiclevelslider")) {
        TDialogVolumes::StoreLevel("musiclevel", music->GetValue());
    }
}

void TPauseMenu::Finish() {
    // SlideStep can get here again after another CloseMe; the flag keeps the sounds from being
    // resumed and the window closed twice.
    if (mCloseSent) return;
    mCloseSent = true;
    TSoundSystem::GetInstance()->PauseAllPlayingSound(false);
    TAmbientSystem::GetInstance()->PauseAllAmbient(false);
    TDialogGlobals::Run("CloseWindow()");
}

void TPauseMenu::SlideStep(float dt) {
    // Once settled, the window is left where a drag put it; while fading, each step places it
    // anew.
    if (!mFading) return;
    if (mAlpha < mTargetAlpha) {
        // A 13 ms tick adds 0.052, so the slide takes 20 ticks, about a quarter of a second.
        mAlpha += dt * kSpeed;
        if (mAlpha >= mTargetAlpha) {
            mAlpha = mTargetAlpha;
            mBarFadingIn = true;
        }
    } else if (mAlpha > mTargetAlpha) {
        mAlpha -= dt * kSpeed;
        if (mAlpha < mTargetAlpha) mAlpha = mTargetAlpha;
    } else {
        // Reached on the tick after the alpha met its target, so the last position has been set
        // before Finish closes the dialog.
        mFading = false;
        if (mCloseWhenFaded) Finish();
    }
    // Alpha 0 gives 142, 0.25 gives 106.5 cut to 106, and 1 gives 0, the dialog's place.
    SetWindowPos(0, static_cast<int>(std::trunc(kSlideHeight - kSlideHeight * mAlpha)));
    if (mParentImage) mParentImage->SetAlpha(mAlpha);
}

// One branch a tick: a fade in under way is finished before a fade out begins, and a music glide
// waits until the bar is still.
void TPauseMenu::BarStep(float dt) {
    if (mBarFadingIn) {
        mBarAlpha += dt * kSpeed;
        if (mBarAlpha >= 1.0f) {
            mBarAlpha = 1.0f;
            mBarFadingIn = false;
        }
        SetPauseAlpha(mBarAlpha);
    } else if (mBarFadingOut) {
        mBarAlpha -= dt * kSpeed;
        if (mBarAlpha <= 0.0f) {
            mBarAlpha = 0.0f;
            mBarFadingOut = false;
            // SlideStep cleared mFading when the dialog settled; it is set again so that the slide
            // back to 0 runs, with mCloseWhenFaded sending it on to Finish.
            mFading = true;
            mTargetAlpha = 0.0f;
            mCloseWhenFaded = true;
        }
        SetPauseAlpha(mBarAlpha);
    } else if (mMusicGliding) {
        TDialogVolumes::GlideMusic(&mMusicVolume, mMusicTarget, &mMusicGliding, dt);
    }
}

bool TPauseMenu::OnTaskAnimate() {
    float const dt = dialogmotion::TickSeconds(this, mLastTime);
    TWindowManager::InvalidateCurrentScreen();
    // The slide goes first, so the bar starts its fade in on the very tick the slide arrives.
    SlideStep(dt);
    BarStep(dt);
    return true;
}

void TPauseMenu::Draw() {
    TBegin2d block;
    mBackground->Draw(TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f), -1);
}

bool TPauseMenu::OnMouseDown(TPoint const& point) {
    if (!dialogmotion::CaptureTitle(this, point, mCaptured)) return false;
    mPressPoint = point;
    return true;
}

bool TPauseMenu::OnMouseMove(TPoint const& point) {
    if (!mCaptured) return false;
    TRect const& rect = GetRect();
    // Moves by the distance from the pressed point, which is in window coordinates: left 100,
    // pressed at x 20, now at 26 gives 106.
    SetWindowPos(rect.left + point.x - mPressPoint.x, rect.top + point.y - mPressPoint.y);
    return true;
}

bool TPauseMenu::OnMouseUp(TPoint const&) {
    if (mCaptured) OnMouseLeave();
    return true;
}

bool TPauseMenu::OnMouseLeave() {
    return dialogmotion::ReleaseTitle(this, mCaptured);
}
