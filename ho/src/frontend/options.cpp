/*
 * Lets the player try sound levels live and then keep or undo them. PostChildrenInit copies the
 * stored levels into the sliders and into mOpeningLevels; slider messages then reach OnMessage,
 * which sets effects and ambience at once but gives the music only a target. OnTaskAnimate moves
 * the music towards that target and runs the fade, using the time since the previous tick. The
 * script reaches the dialog through the functions bound in mGlobals: SaveVolumes writes the
 * sliders to the profile, RestoreVolumes returns to the opening levels, and CloseMe starts the
 * closing fade.
 */
#include "frontend/options.h"

#include "base/gametime.h"
#include "base/resourcemanager.h"
#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/render/begin2d.h"
#include "core/render/drawspec.h"
#include "core/sound/sound.h"
#include "core/sound/soundinstance.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/widgets/button.h"
#include "core/widgets/image.h"
#include "core/widgets/slider.h"
#include "core/widgets/text.h"
#include "core/window/message.h"
#include "core/window/windowanim.h"
#include "core/window/windowmanager.h"
#include "core/window/windowstyle.h"
#include "frontend/dialogmotion.h"
#include "frontend/dialogvolumes.h"
#include "frontend/settings.h"
#include "soundsystem/soundsystem.h"

VELMORA_WINDOW_FACTORY(TOptions)

namespace {

constexpr int kLevels = TOptions::kLevels;
// The three levels: the slider that shows each and the profile's preference that stores it.
char const* const kLevelSliders[kLevels] = {"sfxlevelslider", "musiclevelslider", "ambientlevelslider"};
// Entry i here belongs to entry i of kLevelSliders and of mOpeningLevels, so a level added or
// moved must change in all three.
char const* const kLevelKeys[kLevels] = {"soundlevel", "musiclevel", "ambientlevel"};

}  // namespace

TOptions::TOptions() : mBackground(TSprite::Create(0)), mGlobals("the options dialog") {
    TResourceManager* resources = TResourceManager::PeekInstance();
    // Stays empty without a resource manager; SliderReleased then plays nothing.
    if (resources) mCheckSound = resources->GetSound("volume_check");
    boost::shared_ptr<TTexture> background = resources ? resources->GetTexture("menu_1") : nullptr;
    if (!background) WriteDbg("Options: no picture \"menu_1\" in the loaded resource groups");
    mBackground->SetTexture(background);
    mBackground->mDrawSpec.mFlags |= TDrawSpec::kUseCenter;
    mBackground->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    mGlobals.Bind("ChangeOptionsAlpha", this, &TOptions::ChangeAlpha);
    mGlobals.Bind("CloseMe", this, &TOptions::CloseMe);
    mGlobals.Bind("ToggleFullScreen", this, &TOptions::ToggleFullScreen);
    mGlobals.Bind("SaveVolumes", this, &TOptions::SaveVolumes);
    mGlobals.Bind("RestoreVolumes", this, &TOptions::RestoreVolumes);
}

TOptions::~TOptions() {
    // The bound functions hold this object's pointer, so they go before it does.
    mGlobals.Release();
    dialogmotion::ReleaseTitle(this, mCaptured);
}

void TOptions::Init(TWindowStyle& style) {
    StartWindowAnimation(kGameTickMs, true, true, false);
    SetName(style.GetString("name", str()));
    mParentImage = TWindow::GetCast<TImage>(GetParent());
    if (mParentImage) mParentImage->SetAlpha(0.0f);
    // Needs the name set above: a dialog named "options" gets "Close_options" beside the plain
    // "CloseMe".
    mGlobals.Bind(str("Close_") + GetName(), this, &TOptions::CloseMe);
}

void TOptions::RemoveChildNamed(char const* name) {
    TWindow* child = GetChildWindow(name, -1);
    if (!child) return;
    // Taken out of its parent first, so that the parent keeps no pointer to a deleted window.
    if (TWindow* parent = child->GetParent()) parent->OrphanChild(child);
    delete child;
}

void TOptions::PostChildrenInit(TWindowStyle& style) {
    TWindow::PostChildrenInit(style);
    SetAlpha(0.0f);
    // The first tick measures its time step from here.
    mLastTime = dialogmotion::AnimationTime(this);
    if (TSettings::IsFullScreen()) TDialogVolumes::SetButtonOn(this, "fullscreen", true);
    if (TDialogVolumes::UserInt("soundoff", 0) == 1) TDialogVolumes::SetButtonOn(this, "muteall", true);
    // The dialog's own cursor switch (scripts/options.lua) stands for the profile's choice.
    if (TDialogVolumes::UserInt("systemcursor", 0) == 1)
        TDialogVolumes::SetButtonOn(this, "systemcursor", true);
    // The old cursor choice is not offered.
    RemoveChildNamed("customcursor");
    RemoveChildNamed("cutsomspritetext");
    // Each value is sent on as if the slider had moved: the live types take the stored levels.
    for (int i = 0; i < kLevels; ++i) {
        // The profile holds thousandths: 600 becomes 0.6, and 750, the fallback, 0.75.
        mOpeningLevels[i] = static_cast<float>(TDialogVolumes::UserInt(kLevelKeys[i], 750) / 1000.0);
        if (TSlider* slider = TDialogVolumes::FindSlider(this, kLevelSliders[i]))
            slider->SetValue(mOpeningLevels[i], false);
    }
    // The slider's message asks for a glide to this level; starting the glide at the same value
    // keeps the music from rising out of 0.
    if (TSlider* music = TDialogVolumes::FindSlider(this, "musiclevelslider"))
        mMusicVolume = music->GetValue();
    if (TText* version = TWindow::GetCast<TText>(GetChildWindow("versiontext", -1))) {
        version->SetText(str("Version ") + Version());
    }
}

str TOptions::Version() {
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->GetVersion() : str();
}

void TOptions::SetAlpha(float alpha) {
    dialogmotion::SetBodyAlpha(*this, alpha);
}

void TOptions::ChangeAlpha(float alpha) {
    dialogmotion::FadeTo(*this, alpha);
}

void TOptions::CloseMe() {
    dialogmotion::FadeToClose(*this);
}

int TOptions::ToggleFullScreen() {
    return gSettings ? gSettings->ToggleFullScreen() : TSettings::kSwitchDone;
}

void TOptions::SaveVolumes() {
    for (int i = 0; i < kLevels; ++i) {
        if (TSlider* slider = TDialogVolumes::FindSlider(this, kLevelSliders[i])) {
            // The slider's value, not mMusicVolume, which may still be on its way: with the slider
            // at 0.6 and the music at 0.4, 0.6 is stored.
            TDialogVolumes::StoreLevel(kLevelKeys[i], slider->GetValue());
        }
    }
}

void TOptions::RestoreVolumes() {
    // The sliders go back to the levels the dialog opened with, and the live sound types with
    // them; the music lands there at once (the dialog closes before a glide would end).
    for (int i = 0; i < kLevels; ++i) {
        if (TSlider* slider = TDialogVolumes::FindSlider(this, kLevelSliders[i]))
            slider->SetValue(mOpeningLevels[i], false);
    }
    if (TSlider* music = TDialogVolumes::FindSlider(this, "musiclevelslider")) {
        // After the loop, because setting the slider can start a glide; volume and target become
        // equal and the glide is called off.
        mMusicVolume = mMusicTarget = music->GetValue();
        mMusicGliding = false;
        TDialogVolumes::SetTypeVolume(TSettings::kMusic, mMusicVolume);
    }
    TDialogVolumes::RestoreSoundsThenMusic();
}

// Plays the check sound at the level just chosen, whichever of the three sliders was let go.
// Silent when the dialog has no "muteall" child or the profile has sound off.
void TOptions::SliderReleased(TSlider* slider) {
    if (!mCheckSound || !GetChildWindow("muteall", -1)) return;
    if (TDialogVolumes::UserInt("soundoff", 0) != 0) return;
    if (boost::shared_ptr<TSoundInstance> instance = mCheckSound->Play(false))
        instance->SetVolume(slider->GetValue());
}

bool TOptions::OnMessage(TMessage* message) {
    str const& name = message->GetName();
    switch (message->GetType()) {
        case TMessage::kButtonPress:
            if (name != "fullscreen") return false;
            // The switch shows the mode in force, also after a refused switch.
            TDialogVolumes::SetButtonOn(this, "fullscreen", TSettings::IsFullScreen());
            return true;
        case TMessage::kSliderValChanged: {
            TSlider* slider = TDialogVolumes::FindSlider(this, name.c_str());
            if (!slider) return false;
            if (name == "sfxlevelslider") {
                // The effects slider drives two sound types, so both must be set or they would
                // drift apart.
                TDialogVolumes::SetTypeVolume(TSettings::kGameSounds, slider->GetValue());
                TDialogVolumes::SetTypeVolume(TSettings::kUngroupedSounds, slider->GetValue());
            } else if (name == "musiclevelslider") {
                // Only the target changes here; a further move during a glide bends it from the
                // volume reached so far. The early return skips the call below, which the other
                // two sliders share.
                mMusicTarget = slider->GetValue();
                mMusicGliding = true;
                return true;
            } else if (name == "ambientlevelslider") {
                TDialogVolumes::SetTypeVolume(TSettings::kAmbience, slider->GetValue());
            } else {
                return false;
            }
            TDialogVolumes::RestoreSoundsThenMusic();
            return true;
        }
        case TMessage::kSliderMouseUp: {
            if (name != "sfxlevelslider" && name != "musiclevelslider" && name != "ambientlevelslider")
                return false;
            TSlider* slider = TDialogVolumes::FindSlider(this, name.c_str());
            if (!slider) return false;
            SliderReleased(slider);
            return true;
        }
        default:
            return false;
    }
}

bool TOptions::OnTaskAnimate() {
    float const dt = dialogmotion::TickSeconds(this, mLastTime);
    TWindowManager::InvalidateCurrentScreen();
    // At 2.5 per second a 13 ms tick moves the alpha by 0.0325, so a full fade takes about 0.4 s.
    dialogmotion::FadeStep(*this, dt * kFadeSpeed);
    if (mMusicGliding) TDialogVolumes::GlideMusic(&mMusicVolume, mMusicTarget, &mMusicGliding, dt);
    return true;
}

void TOptions::Draw() {
    TBegin2d block;
    mBackground->Draw(TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f), -1);
}

bool TOptions::OnMouseDown(TPoint const& point) {
    return dialogmotion::CaptureTitle(this, point, mCaptured);
}

bool TOptions::OnMouseUp(TPoint const&) {
    if (mCaptured) OnMouseLeave();
    return true;
}

// The capture taken on a title press moves nothing here: this dialog stays in its place.
bool TOptions::OnMouseMove(TPoint const&) {
    return false;
}

bool TOptions::OnMouseLeave() {
    return dialogmotion::ReleaseTitle(this, mCaptured);
}
