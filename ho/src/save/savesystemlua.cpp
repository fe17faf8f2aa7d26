// The save system's Lua functions in the script commander's state: "SaveCards", "SaveAll",
// "FlushSave" and "SetAchievement", closures on one save system. The save system takes them
// back when it goes, unless another has bound its own since.
#include "base/luaglobals.h"
#include "commander/supercommander.h"
#include "core/script/script.h"
#include "save/savesystem.h"

namespace {

lua_State* SaveSystemCommanderState() {
    SuperCommander* commander = SuperCommander::GetExisting();
    TScript* script = commander ? commander->GetScript() : nullptr;
    return script ? script->GetState() : nullptr;
}

}  // namespace

void TSaveSystem::RegisterScripts() {
    lua_State* L = SaveSystemCommanderState();
    if (!L) return;
    TLuaGlobalBinder bind = mLuaGlobals.Binder(L);
    bind.Method("SaveCards", this, &TSaveSystem::SaveCards);
    bind.Method("SaveAll", this, &TSaveSystem::SaveAll);
    bind.Method("FlushSave", this, &TSaveSystem::FlushAll);
    bind.Method("SetAchievement", this, &TSaveSystem::SetAchievement);
}

void TSaveSystem::UnbindScripts() {
    mLuaGlobals.Release(SaveSystemCommanderState());
}
