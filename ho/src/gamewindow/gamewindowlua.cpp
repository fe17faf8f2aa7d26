// The game window's Lua functions in the script commander's state.
#include "ambience/ambientsystem.h"
#include "commander/supercommander.h"
#include "core/script/script.h"
#include "gamewindow/gamewindow.h"
#include "hud/overlaycursor.h"
#include "soundsystem/soundsystem.h"

void gamewindow::RegisterScripts() {
    // The chapter's functions are bound here as the parts they reach arrive.
    SuperCommander* commander = SuperCommander::GetExisting();
    TScript* script = commander ? commander->GetScript() : nullptr;
    if (!script || !script->GetState()) return;
    lua_State* L = script->GetState();
    // The hand and the cursor kind: "CheckItemInHand", "IsItemInHand", "ClearHand",
    // "GetItemInHand", "SetCursor".
    OverlayCursor::RegisterLuaFunctions(L);
    // The sound and ambience functions.
    TSoundSystem::GetInstance()->RegisterLuaFunctions(L);
    TAmbientSystem::GetInstance()->RegisterLuaFunctions(L);
}
