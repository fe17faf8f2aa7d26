/*
 * Carries volume levels between the current profile's preferences, the live sound types and the
 * game sound system. StoreLevel takes a fraction and keeps it as whole thousandths. GlideMusic
 * does one step per call and touches no preference, so storing the level is left to the caller.
 */
#include "frontend/dialogvolumes.h"

#include <cmath>

#include "core/platform/platform.h"
#include "core/prefs/prefs.h"
#include "core/sound/soundmanager.h"
#include "core/widgets/button.h"
#include "core/widgets/slider.h"
#include "frontend/dialogmotion.h"
#include "frontend/settings.h"
#include "soundsystem/soundsystem.h"

int TDialogVolumes::UserInt(char const* key, int def) {
    if (!gSettings) return def;
    // The profile's number is itself a preference, read for user -1; when none is stored, -1 comes
    // back and the key is then looked up under -1 as well.
    int const user = gSettings->mPrefs->GetInt("curuser", -1, -1);
    return gSettings->mPrefs->GetInt(key, def, user);
}

void TDialogVolumes::StoreLevel(char const* key, float value) {
    if (!gSettings) return;
    int const user = gSettings->mPrefs->GetInt("curuser", -1, -1);
    gSettings->mPrefs->SetInt(key, static_cast<int>(std::trunc(value * 1000.0f)), user, true);
}

void TDialogVolumes::SetTypeVolume(int type, float volume) {
    TPlatform* platform = TPlatform::GetInstance();
    if (TSoundManager* sound = platform ? platform->GetSoundManager() : nullptr)
        sound->SetTypeVolume(type, volume);
}

void TDialogVolumes::RestoreSoundsThenMusic() {
    TSoundSystem* sounds = TSoundSystem::GetInstance();
    sounds->RestoreSoundsVolume();
    sounds->RestoreMusicVolume();
}

void TDialogVolumes::RestoreMusicThenSounds() {
    TSoundSystem* sounds = TSoundSystem::GetInstance();
    sounds->RestoreMusicVolume();
    sounds->RestoreSoundsVolume();
}

void TDialogVolumes::GlideMusic(float* volume, float target, bool* gliding, float dt) {
    *volume = dialogmotion::MoveTowards(*volume, target, dt);
    // From 0.50 to 0.55 at dt 0.02, the first step gives 0.52 with 0.03 left; the second gives
    // 0.54 with 0.01 left, which snaps to 0.55 and ends the glide.
    if (std::fabs(target - *volume) <= dt) {
        *volume = target;
        *gliding = false;
    }
    SetTypeVolume(TSettings::kMusic, *volume);
    RestoreSoundsThenMusic();
}

TSlider* TDialogVolumes::FindSlider(TWindow* dialog, char const* name) {
    return TWindow::GetCast<TSlider>(dialog->GetChildWindow(name, -1));
}

void TDialogVolumes::SetButtonOn(TWindow* dialog, char const* name, bool on) {
    if (TButton* button = TWindow::GetCast<TButton>(dialog->GetChildWindow(name, -1))) button->SetOn(on);
}
