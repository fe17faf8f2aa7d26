// The settings' Lua functions, globals of the window script's state, bound to the instance.
#include "core/script/luabind.h"
#include "core/text/markupescape.h"
#include "frontend/settings.h"

// "EscapeMarkup(text)": the text with its markup characters escaped, so that a name a player
// typed is shown as text by the dialogs' labels.
static str SettingsLuaEscapeMarkup(str text) {
    return EscapeMarkup(text);
}

char const* const TSettings::kLuaFunctionNames[20] = {
    "ToggleSoundMute",  "ToggleSystemCursor",    "SetCurrentGameMode", "GetNumUsers",    "CreateNewUser",
    "SetCurrentUser",   "ChangeCurrentUserName", "DeleteUser",         "IsNameInUse",    "QuitToMainMenu",
    "LogHighScore",     "NumMedalsToSubmit",     "NumEarnedMedals",    "GetMedalName",   "GetMedalType",
    "GetMedalGameMode", "GetMedalGameData",      "GetQZGameModeName",  "GetQZMedalName", "EscapeMarkup",
};

void TSettings::RegisterLuaFunctions(lua_State* L) {
    LuaBindMethod(L, "ToggleSoundMute", this, &TSettings::ToggleSoundMute);
    LuaBindMethod(L, "ToggleSystemCursor", this, &TSettings::ToggleSystemCursor);
    LuaBindMethod(L, "SetCurrentGameMode", this, &TSettings::SetCurrentGameMode);
    LuaBindMethod(L, "GetNumUsers", this, &TSettings::GetNumUsers);
    LuaBindMethod(L, "CreateNewUser", this, &TSettings::CreateNewUser);
    LuaBindMethod(L, "SetCurrentUser", this, &TSettings::SetCurrentUser);
    LuaBindMethod(L, "ChangeCurrentUserName", this, &TSettings::ChangeCurrentUserName);
    LuaBindMethod(L, "DeleteUser", this, &TSettings::DeleteUser);
    LuaBindMethod(L, "IsNameInUse", this, &TSettings::IsNameInUse);
    LuaBindMethod(L, "QuitToMainMenu", this, &TSettings::QuitToMainMenu);
    LuaBindMethod(L, "LogHighScore", this, &TSettings::LogHighScore);
    LuaBindMethod(L, "NumMedalsToSubmit", this, &TSettings::NumMedalsToSubmit);
    LuaBindMethod(L, "NumEarnedMedals", this, &TSettings::NumEarnedMedals);
    LuaBindMethod(L, "GetMedalName", this, &TSettings::GetMedalName);
    LuaBindMethod(L, "GetMedalType", this, &TSettings::GetMedalType);
    LuaBindMethod(L, "GetMedalGameMode", this, &TSettings::GetMedalGameMode);
    LuaBindMethod(L, "GetMedalGameData", this, &TSettings::GetMedalGameData);
    LuaBindMethod(L, "GetQZGameModeName", this, &TSettings::GetQZGameModeName);
    LuaBindMethod(L, "GetQZMedalName", this, &TSettings::GetQZMedalName);
    LuaBindFunction(L, "EscapeMarkup", &SettingsLuaEscapeMarkup);
}

void TSettings::UnregisterLuaFunctions(lua_State* L) {
    for (char const* name : kLuaFunctionNames) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
}
