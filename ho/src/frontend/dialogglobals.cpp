#include "frontend/dialogglobals.h"

#include "core/base/debug.h"
#include "core/script/luaapi.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"

lua_State* TDialogGlobals::State() {
    TWindowManager* windows = TWindowManager::GetInstance();
    TWindowScript* script = windows ? windows->GetScript() : nullptr;
    return script ? script->GetState() : nullptr;
}

void TDialogGlobals::Run(str const& text) {
    TWindowManager* windows = TWindowManager::GetInstance();
    TWindowScript* script = windows ? windows->GetScript() : nullptr;
    if (!script) {
        WriteDbg("Dialog: no window script to run \"%s\"", text.c_str());
        return;
    }
    script->DoLuaString(text, -1, 0);
}

bool TDialogGlobals::Owns(str const& name) const {
    lua_State* L = State();
    if (!L) return false;
    lua_getglobal(L, name.c_str());
    bool owned = false;
    // The closures of LuaBindMethod carry the object as their first upvalue.
    if (lua_iscfunction(L, -1) && lua_getupvalue(L, -1, 1) != nullptr) {
        owned = lua_islightuserdata(L, -1) && lua_touserdata(L, -1) == mOwner;
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return owned;
}

void TDialogGlobals::Release() {
    lua_State* L = State();
    if (!L) return;
    for (str const& name : mNames) {
        if (!Owns(name)) continue;
        lua_pushnil(L);
        lua_setglobal(L, name.c_str());
    }
    mNames.clear();
}
