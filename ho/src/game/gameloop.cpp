#include "game/gameloop.h"

#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/platform/platform.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "frontend/settings.h"

namespace {
char const kMainLoopScript[] = "scripts/mainloop.lua";
}  // namespace

bool TGameLoop::Startup() {
    // Without the front end's first script there is nothing to show: the game ends before it
    // opens a window.
    if (!TFile::Exists(kMainLoopScript)) {
        WriteDbg("The start-up script assets/%s is missing; the game cannot start.", kMainLoopScript);
        mPlatform->Exit(1);
        return false;
    }
    mPlatform->SetWindowTitle("Hollow Clues: The Brass Compass Riddle\u2122");
    // Windowed first; the settings then apply the player's display mode.
    mPlatform->SetDisplay(1024, 768, false);
    TWindowManager* windows = mPlatform->GetWindowManager();
    // Without a display (its failure is logged and ends the program) nothing can be shown.
    if (!windows || !windows->GetScreen()) return false;
    // Creating the settings replaces the flag with the result of the preferences' checksum test.
    __bPrefsDatCorrupted = true;
    TSettings::CreateSettings();
    TSettings::GetInstance()->InitGameToSettings();
    // The script runs in the window script's state and hands back the function that becomes
    // the front end's dialog coroutine.
    TWindowScript* script = windows->GetScript();
    bool returnedFunction = false;
    if (!script || !script->RunScript(str(kMainLoopScript), &returnedFunction)) {
        WriteDbg("The start-up script assets/%s failed to load or run; the game cannot start.",
                 kMainLoopScript);
        mPlatform->Exit(1);
        return false;
    }
    if (!returnedFunction) {
        WriteDbg("The start-up script assets/%s does not return a function; the game cannot start.",
                 kMainLoopScript);
        mPlatform->Exit(1);
        return false;
    }
    return true;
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
