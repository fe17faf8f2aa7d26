// The settings' Lua functions, globals of the window script's state, bound to the instance.
#include "base/luaglobalbinder.h"
#include "core/text/markupescape.h"
#include "frontend/settings.h"

// "EscapeMarkup(text)": the text with its markup characters escaped, so that a name a player
// typed is shown as text by the dialogs' labels.
static str SettingsLuaEscapeMarkup(str text) {
    return EscapeMarkup(text);
}

void TSettings::RegisterLuaFunctions(lua_State* L) {
    TLuaGlobalBinder bind = mLuaGlobals.Binder(L);
    bind.Method("ToggleSoundMute", this, &TSettings::ToggleSoundMute);
    bind.Method("ToggleSystemCursor", this, &TSettings::ToggleSystemCursor);
    bind.Method("SetCurrentGameMode", this, &TSettings::SetCurrentGameMode);
    bind.Method("GetNumUsers", this, &TSettings::GetNumUsers);
    // The start asks who plays when it is -1 (scripts/check_user.lua).
    bind.Method("GetCurrentUser", this, &TSettings::GetCurrentUser);
    bind.Method("CreateNewUser", this, &TSettings::CreateNewUser);
    bind.Method("SetCurrentUser", this, &TSettings::SetCurrentUser);
    bind.Method("ChangeCurrentUserName", this, &TSettings::ChangeCurrentUserName);
    bind.Method("DeleteUser", this, &TSettings::DeleteUser);
    bind.Method("IsNameInUse", this, &TSettings::IsNameInUse);
    bind.Method("QuitToMainMenu", this, &TSettings::QuitToMainMenu);
    bind.Method("LogHighScore", this, &TSettings::LogHighScore);
    bind.Method("NumMedalsToSubmit", this, &TSettings::NumMedalsToSubmit);
    bind.Method("NumEarnedMedals", this, &TSettings::NumEarnedMedals);
    bind.Method("GetMedalName", this, &TSettings::GetMedalName);
    bind.Method("GetMedalType", this, &TSettings::GetMedalType);
    bind.Method("GetMedalGameMode", this, &TSettings::GetMedalGameMode);
    bind.Method("GetMedalGameData", this, &TSettings::GetMedalGameData);
    bind.Method("GetQZGameModeName", this, &TSettings::GetQZGameModeName);
    bind.Method("GetQZMedalName", this, &TSettings::GetQZMedalName);
    bind.Function("EscapeMarkup", &SettingsLuaEscapeMarkup);
}
