// The game window's Lua functions in the script commander's state.
#include "gamewindow/gamewindow.h"

void gamewindow::RegisterScripts() {
    // The chapter's functions are bound here as the parts they reach arrive.
}
