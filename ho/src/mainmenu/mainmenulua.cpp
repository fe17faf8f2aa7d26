// The main menu's Lua functions, globals of the window script's state bound to the newest
// menu. The destructor takes back those that still reach this menu; any other goes inert.
#include "base/luaglobals.h"
#include "core/base/debug.h"
#include "core/time/clock.h"
#include "core/window/windowanim.h"
#include "mainmenu/mainmenu.h"
#include "soundsystem/soundsystem.h"

// Scripts see the names in quotes, and three of them differ from the method behind them:
// ChangeMainMenuAlpha runs ChangeAlpha, MainMenuPause runs PauseMe and MainMenu_PlaySound runs
// PlaySound. Changing a string breaks the scripts that call it.
void TMainMenu::RegisterLuaFunctions(lua_State* L) {
    TLuaGlobalBinder bind = mLuaGlobals.Binder(L);
    bind.Method("ChangeMainMenuAlpha", this, &TMainMenu::ChangeAlpha);
    bind.Method("MainMenuFadeAndScript", this, &TMainMenu::MainMenuFadeAndScript);
    bind.Method("MainMenuPause", this, &TMainMenu::PauseMe);
    bind.Method("LaunchLocus", this, &TMainMenu::LaunchLocus);
    bind.Method("Create_Loading", this, &TMainMenu::Create_Loading);
    bind.Method("Create_Game", this, &TMainMenu::Create_Game);
    bind.Method("SetWelcomeName", this, &TMainMenu::SetWelcomeName);
    bind.Method("SetPlayButtonLabel", this, &TMainMenu::SetPlayButtonLabel);
    bind.Method("MainMenu_PlaySound", this, &TMainMenu::PlaySound);
}

// Only stores the target and raises the flag; mPendingText and mRunPending stay as they were.
void TMainMenu::ChangeAlpha(float alpha) {
    mOverlayTarget = alpha;
    mFading = true;
}

// Makes the same request as ChangeAlpha and leaves a text with it. There is one slot, so a second
// call replaces a text still waiting.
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
    // A missing sound system answers false, as does a null result from the play call.
    return sounds && sounds->PlaySoundA(name, loop) != nullptr;
}
