// The Lua functions of the game state store, registered in the window script's state.
#include <lua.hpp>

#include "core/gamestate/gamestate.h"

namespace {

// Lua gives null for a missing argument or one that is neither string nor number, and this becomes
// the empty text. Numbers arrive as text, so 5 is stored as "5".
str ArgText(lua_State* L, int index) {
    char const* text = lua_tostring(L, index);
    return str(text ? text : "");
}

int LuaGetState(lua_State* L) {
    TGameState* state = TGameState::GetInstance();
    str value = state ? state->GetState(ArgText(L, 1)) : str();
    // Lua copies the text, so the local string may end with this call.
    lua_pushstring(L, value.c_str());
    return 1;
}

int LuaSetState(lua_State* L) {
    SetState(ArgText(L, 1), ArgText(L, 2));
    return 0;
}

int LuaQueryMuteGame(lua_State* L) {
    TGameState* state = TGameState::GetInstance();
    // Without a store the answer is false.
    lua_pushboolean(L, state && state->QueryMuteGame());
    return 1;
}

int LuaQueryRestartMode(lua_State* L) {
    TGameState* state = TGameState::GetInstance();
    lua_pushboolean(L, state && state->QueryRestartMode());
    return 1;
}

int LuaQueryJumpToMenu(lua_State* L) {
    TGameState* state = TGameState::GetInstance();
    lua_pushboolean(L, state && state->QueryJumpToMenu());
    return 1;
}

}  // namespace

// Globals belong to one Lua state, so each state needs its own call. The functions look up the
// store whenever they run, so they keep no pointer to it.
void TGameState::RegisterLuaFunctions(lua_State* L) {
    lua_register(L, "GetState", LuaGetState);
    lua_register(L, "_SetState", LuaSetState);
    lua_register(L, "QueryMuteGame", LuaQueryMuteGame);
    lua_register(L, "QueryRestartMode", LuaQueryRestartMode);
    lua_register(L, "QueryJumpToMenu", LuaQueryJumpToMenu);
}
