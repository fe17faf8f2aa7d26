// The settings' display mode: applied at start-up, switched on request, and judged after the
// platform reports a switch.
#include "core/platform/platform.h"
#include "core/prefs/prefs.h"
#include "frontend/settings.h"

void TSettings::InitGameToSettings() {
    int const fullscreen = mPrefs->GetInt("fullscreen", 1, kGlobalSlot);
    if (TPlatform* platform = TPlatform::GetInstance()) platform->SetDisplay(1024, 768, fullscreen == 1);
    // The mode in force, not the one asked for: when full screen is refused at start-up, the
    // next switch reported must be judged from the window.
    mPrefs->SetInt("previus_fullscreen", IsFullScreen() ? 1 : 0, kGlobalSlot, true);
    SetSoundForCurrentUser();
}

int TSettings::ToggleFullScreen() {
    TPlatform* platform = TPlatform::GetInstance();
    bool const wasFullScreen = IsFullScreen();
    if (!platform || !platform->SetFullscreen(!wasFullScreen)) {
        return wasFullScreen ? kWindowFailed : kFullScreenFailed;
    }
    int const now = wasFullScreen ? 0 : 1;
    mPrefs->SetInt("fullscreen", now, kGlobalSlot, true);
    mPrefs->SetInt("previus_fullscreen", now, kGlobalSlot, true);
    return kSwitchDone;
}

int TSettings::CheckAfterFullScreen() {
    int const before = mPrefs->GetInt("previus_fullscreen", 0, kGlobalSlot);
    bool const fullScreen = IsFullScreen();
    // Still in the mode that was in force before: the switch failed.
    if (fullScreen ? before != 0 : before != 1) {
        return fullScreen ? kWindowFailed : kFullScreenFailed;
    }
    int const now = fullScreen ? 1 : 0;
    mPrefs->SetInt("fullscreen", now, kGlobalSlot, true);
    mPrefs->SetInt("previus_fullscreen", now, kGlobalSlot, true);
    return kSwitchDone;
}
