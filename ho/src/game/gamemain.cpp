#include "game/gamemain.h"

#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/platform/event.h"
#include "core/platform/platform.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"

namespace {
char const kMainLoopScript[] = "scripts/mainloop.lua";
}  // namespace

void Main(TPlatform* platform, char const*) {
    // The front end's first script: without it there is nothing to show, so the game ends
    // before it opens a window.
    if (!TFile::Exists(kMainLoopScript)) {
        WriteDbg("The start-up script assets/%s is missing; the game cannot start.", kMainLoopScript);
        platform->Exit(1);
        return;
    }
    platform->SetWindowTitle("Hollow Clues: The Brass Compass Riddle\u2122");
    platform->SetDisplay(1024, 768, false);
    TWindowManager* windows = platform->GetWindowManager();
    // Without a display (its failure is logged and ends the program) nothing can be shown.
    if (!windows || !windows->GetScreen()) return;
    // The script runs in the window script's state and hands back the function that becomes
    // the front end's dialog coroutine.
    TWindowScript* script = windows->GetScript();
    bool returnedFunction = false;
    if (!script || !script->RunScript(str(kMainLoopScript), &returnedFunction)) {
        WriteDbg("The start-up script assets/%s failed to load or run; the game cannot start.",
                 kMainLoopScript);
        platform->Exit(1);
        return;
    }
    if (!returnedFunction) {
        WriteDbg("The start-up script assets/%s does not return a function; the game cannot start.",
                 kMainLoopScript);
        platform->Exit(1);
        return;
    }
    // Until the game's windows take over, every event goes through the window manager,
    // which draws the window stack; a close request then asks the platform to quit, and
    // the quit ends the game.
    for (;;) {
        TEvent event;
        platform->GetEvent(&event);
        if (event.type == TEvent::kQuit) return;
        if (TWindowManager* current = platform->GetWindowManager()) current->HandleEvent(&event);
        if (event.type == TEvent::kCloseRequest) platform->Exit(0);
    }
}
