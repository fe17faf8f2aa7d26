// The start-up logo sequence: the main-loop script calls the Lua function "SplashWindow" with a
// list of pictures, which a full-screen window named "splash" shows one after the other on a
// modal level of its own. Main ends a running sequence when the player closes the game.
//
// Until the front end's splash sequence arrives, "SplashWindow" only says so in the log and
// the script goes on at once.
#pragma once

#include "core/window/window.h"

class TLuaTable;

// The Lua function "SplashWindow" of the window script's state (bound by Main).
void SplashWindow(TLuaTable* entries);

class TSplashWindow : public TWindow {
    VELMORA_IDENTITY(TSplashWindow, TWindow)

public:
    TSplashWindow();

    // Ends the sequence in an orderly way: pops the modal level that holds the window and
    // lets the waiting script go on.
    void Exit();
};
