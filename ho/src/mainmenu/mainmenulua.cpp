// The main menu's Lua functions, globals of the window script's state bound to the newest
// menu. The destructor takes back those that still reach this menu.
#include "core/base/debug.h"
#include "core/script/luabind.h"
#include "core/time/clock.h"
#include "core/window/windowanim.h"
#include "mainmenu/mainmenu.h"
#include "soundsystem/soundsystem.h"

char const* const TMainMenu::kLuaFunctionNames[9] = {
    "ChangeMainMenuAlpha", "MainMenuFadeAndScript", "MainMenuPause",
    "LaunchLocus",         "Create_Loading",        "Create_Game",
    "SetWelcomeName",      "SetPlayButtonLabel",    "MainMenu_PlaySound",
};

void TMainMenu::RegisterLuaFunctions(lua_State* L) {
    LuaBindMethod(L, "ChangeMainMenuAlpha", this, &TMainMenu::ChangeAlpha);
    LuaBindMethod(L, "MainMenuFadeAndScript", this, &TMainMenu::MainMenuFadeAndScript);
    LuaBindMethod(L, "MainMenuPause", this, &TMainMenu::PauseMe);
    LuaBindMethod(L, "LaunchLocus", this, &TMainMenu::LaunchLocus);
    LuaBindMethod(L, "Create_Loading", this, &TMainMenu::Create_Loading);
    LuaBindMethod(L, "Create_Game", this, &TMainMenu::Create_Game);
    LuaBindMethod(L, "SetWelcomeName", this, &TMainMenu::SetWelcomeName);
    LuaBindMethod(L, "SetPlayButtonLabel", this, &TMainMenu::SetPlayButtonLabel);
    LuaBindMethod(L, "MainMenu_PlaySound", this, &TMainMenu::PlaySound);
}

void TMainMenu::UnregisterLuaFunctions(lua_State* L) {
    for (char const* name : kLuaFunctionNames) {
        lua_getglobal(L, name);
        bool mine = false;
        // A closure on a menu keeps the menu as its first upvalue; a newer menu's stay.
        if (lua_iscfunction(L, -1) && lua_getupvalue(L, -1, 1)) {
            mine = lua_touserdata(L, -1) == static_cast<void*>(this);
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        if (mine) {
            lua_pushnil(L);
            lua_setglobal(L, name);
        }
    }
}

void TMainMenu::ChangeAlpha(float alpha) {
    mOverlayTarget = alpha;
    mFading = true;
}

void TMainMenu::MainMenuFadeAndScript(float alpha, str text) {
    mOverlayTarget = alpha;
    mFading = true;
    mPendingText = text;
    mRunPending = true;
}

void TMainMenu::PauseMe(bool pause) {
    TWindowAnim* anim = GetWindowAnim();
    TClock* clock = anim ? anim->GetClock() : nullptr;
    if (!clock) {
        WriteDbg("Main menu: MainMenuPause without an animation clock does nothing");
        return;
    }
    if (pause) {
        clock->Pause();
    } else {
        clock->Start();
    }
}

bool TMainMenu::PlaySound(str name, bool loop) {
    TSoundSystem* sounds = TSoundSystem::GetInstance();
    return sounds && sounds->PlaySoundA(name, loop) != nullptr;
}
