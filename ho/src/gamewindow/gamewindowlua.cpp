// The game window's Lua functions in the script commander's state.
#include "commander/supercommander.h"
#include "core/script/script.h"
#include "gamewindow/gamewindow.h"
#include "hud/overlaycursor.h"

void gamewindow::RegisterScripts() {
    // The chapter's functions are bound here as the parts they reach arrive.
    SuperCommander* commander = SuperCommander::GetExisting();
    TScript* script = commander ? commander->GetScript() : nullptr;
    if (!script || !script->GetState()) return;
    // The hand and the cursor kind: "CheckItemInHand", "IsItemInHand", "ClearHand",
    // "GetItemInHand", "SetCursor".
    OverlayCursor::RegisterLuaFunctions(script->GetState());
}
