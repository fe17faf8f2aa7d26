// The save system's Lua functions in the script commander's state: "SaveCards", "SaveAll",
// "FlushSave" and "SetAchievement", closures on one save system. The save system takes them
// back when it goes, unless another has bound its own since.
#include "commander/supercommander.h"
#include "core/script/luabind.h"
#include "core/script/script.h"
#include "save/savesystem.h"

char const* const TSaveSystem::kLuaFunctionNames[4] = {"SaveCards", "SaveAll", "FlushSave", "SetAchievement"};

void TSaveSystem::RegisterScripts() {
    SuperCommander* commander = SuperCommander::GetExisting();
    if (!commander || !commander->GetScript()) return;
    lua_State* L = commander->GetScript()->GetState();
    LuaBindMethod(L, "SaveCards", this, &TSaveSystem::SaveCards);
    LuaBindMethod(L, "SaveAll", this, &TSaveSystem::SaveAll);
    LuaBindMethod(L, "FlushSave", this, &TSaveSystem::FlushAll);
    LuaBindMethod(L, "SetAchievement", this, &TSaveSystem::SetAchievement);
    mScriptsBound = true;
}

void TSaveSystem::UnbindScripts() {
    if (!mScriptsBound) return;
    mScriptsBound = false;
    SuperCommander* commander = SuperCommander::GetExisting();
    if (!commander || !commander->GetScript()) return;
    lua_State* L = commander->GetScript()->GetState();
    for (char const* name : kLuaFunctionNames) {
        lua_getglobal(L, name);
        bool mine = false;
        // Each closure keeps its save system as the first upvalue.
        if (lua_iscfunction(L, -1) && lua_getupvalue(L, -1, 1)) {
            mine = lua_touserdata(L, -1) == this;
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        if (mine) {
            lua_pushnil(L);
            lua_setglobal(L, name);
        }
    }
}
