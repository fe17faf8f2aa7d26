#include "game/gamemain.h"

#include "core/platform/event.h"
#include "core/platform/platform.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"

void Main(TPlatform* platform, char const*) {
    platform->SetWindowTitle("Hollow Clues: The Brass Compass Riddle\u2122");
    platform->SetDisplay(1024, 768, false);
    // The front end's first script runs in the window script's state.
    if (TWindowManager* windows = platform->GetWindowManager()) {
        if (TWindowScript* script = windows->GetScript()) script->RunScript(str("scripts/mainloop.lua"));
    }
    // Until the game's windows take over, every event goes through the window manager,
    // which draws the window stack; a close request then asks the platform to quit, and
    // the quit ends the game.
    for (;;) {
        TEvent event;
        platform->GetEvent(&event);
        if (event.type == TEvent::kQuit) return;
        if (TWindowManager* windows = platform->GetWindowManager()) windows->HandleEvent(&event);
        if (event.type == TEvent::kCloseRequest) platform->Exit(0);
    }
}
