// The game window's Lua functions in the script commander's state.
#include "ambience/ambientsystem.h"
#include "commander/supercommander.h"
#include "core/script/script.h"
#include "gamewindow/gamewindow.h"
#include "soundsystem/soundsystem.h"

void gamewindow::RegisterScripts() {
    SuperCommander* commander = SuperCommander::GetExisting();
    if (!commander || !commander->GetScript()) return;
    lua_State* L = commander->GetScript()->GetState();
    // The sound and ambience functions; the chapter's own are bound here as the parts they
    // reach arrive.
    TSoundSystem::GetInstance()->RegisterLuaFunctions(L);
    TAmbientSystem::GetInstance()->RegisterLuaFunctions(L);
}
