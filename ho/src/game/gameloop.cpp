#include "game/gameloop.h"

#include "core/platform/platform.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "frontend/settings.h"

void TGameLoop::Startup() {
    mPlatform->SetWindowTitle("Hollow Clues: The Brass Compass Riddle\u2122");
    // Windowed first; the settings then apply the player's display mode.
    mPlatform->SetDisplay(1024, 768, false);
    // Creating the settings replaces the flag with the result of the preferences' checksum test.
    __bPrefsDatCorrupted = true;
    TSettings::CreateSettings();
    TSettings::GetInstance()->InitGameToSettings();
    // The front end's first script runs in the window script's state.
    if (TWindowManager* windows = mPlatform->GetWindowManager()) {
        if (TWindowScript* script = windows->GetScript()) script->RunScript(str("scripts/mainloop.lua"));
    }
}

bool TGameLoop::Turn() {
    mPlatform->GetEvent(&mEvent);
    if (mEvent.type == TEvent::kQuit) return false;
    // Until the game's windows take over, every event goes through the window manager, which
    // draws the window stack; a close request then asks the platform to quit, and the quit
    // ends the loop.
    if (TWindowManager* windows = mPlatform->GetWindowManager()) windows->HandleEvent(&mEvent);
    if (mEvent.type == TEvent::kCloseRequest) mPlatform->Exit(0);
    return true;
}

void TGameLoop::Shutdown() {
    TSettings::DeleteSettings();
}
