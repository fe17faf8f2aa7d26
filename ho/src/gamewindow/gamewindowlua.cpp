// The game window's Lua functions: those of the script commander's state, where the chapter's
// scripts run, and 3 in the window script's state, where the front end's dialogs run.
//
// Functions on this window, its chapter, game screen, HUD and block counters are bound through
// the game's binder (base/luaglobalbinder.h): once the window is gone they log once and do
// nothing. Parts that bind their own per-chapter functions take a binder from MakeLuaBinder, or
// are handed one here as the HUD and the cursor are. The sound system and the ambience bind
// through their own liveness. The rest hold no object, so nothing they reach can go before
// them: "IsGameFinishedBefore", the texture sizes and "SendToSuperCommander" look their
// singleton up when they run, and "RunScript" and "CleanScripts" are the commander's own,
// bound in its state when it is made (the state goes with it).
#include "ambience/ambientsystem.h"
#include "base/blocksystem.h"
#include "base/luaglobalbinder.h"
#include "base/resourcemanager.h"
#include "commander/supercommander.h"
#include "core/script/luabind.h"
#include "core/script/script.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "cursor/overlaycursor.h"
#include "frontend/playerprogress.h"
#include "gamewindow/gamescreen.h"
#include "gamewindow/gamewindow.h"
#include "hud/gui.h"
#include "scene/chapter.h"
#include "soundsystem/soundsystem.h"

namespace {

unsigned GameWindowLuaTextureWidth(str name) {
    TResourceManager* resources = TResourceManager::PeekInstance();
    return resources ? resources->GetTextureWidth(name) : 0;
}

unsigned GameWindowLuaTextureHeight(str name) {
    TResourceManager* resources = TResourceManager::PeekInstance();
    return resources ? resources->GetTextureHeight(name) : 0;
}

// The window script's state may outlive the commander.
void GameWindowLuaSendToSuperCommander(str text) {
    if (SuperCommander* commander = SuperCommander::GetExisting()) commander->RunScriptFromScript(text);
}

lua_State* GameWindowLuaWindowScriptState() {
    TWindowManager* windows = TWindowManager::GetInstance();
    TWindowScript* script = windows ? windows->GetScript() : nullptr;
    return script ? script->GetState() : nullptr;
}

}  // namespace

TLuaGlobalBinder gamewindow::MakeLuaBinder(lua_State* L) const {
    return TLuaGlobalBinder(L, mLiveness, "its chapter's game window");
}

void gamewindow::RegisterScripts() {
    SuperCommander* commander = SuperCommander::GetExisting();
    TScript* script = commander ? commander->GetScript() : nullptr;
    if (!script || !script->GetState()) return;
    lua_State* L = script->GetState();
    TLuaGlobalBinder bind = MakeLuaBinder(L);
    chapter* room = mChapter.get();

    bind.Method("SetZoom", room, &chapter::SetZoom);
    bind.Method("SetScene", room, &chapter::SetScene);
    bind.Method("SetState", room, &chapter::SetState);
    bind.Method("SetStateSilent", room, &chapter::SetStateSilent);
    // The hand and the cursor kind: "CheckItemInHand", "IsItemInHand", "ClearHand",
    // "GetItemInHand", "SetCursor".
    OverlayCursor::RegisterLuaFunctions(bind);
    LuaBindFunction(L, "IsGameFinishedBefore", &TPlayerProgress::IsGameFinished);
    bind.Method("GetRandomRange", this, &gamewindow::GetRandomRange);
    bind.Method("GetHeroName", this, &gamewindow::GetHeroName);
    bind.Method("StopAnimation", this, &gamewindow::StopAnimation);
    bind.Method("StartAnimation", this, &gamewindow::StartAnimation);
    bind.Method("Wide_FX", this, &gamewindow::Wide_FX);
    bind.Method("Wide_FX_ResumeText", this, &gamewindow::Wide_FX_ResumeText);
    // The HUD's message blocks, clue cards, hints, room buttons, bag and progress.
    if (mGui) mGui->RegisterLuaFunctions(bind);
    bind.Method("Puzzle", this, &gamewindow::CreatePuzzleWindow);
    bind.Method("SetPicAlpha", room, &chapter::SetPicAlpha);
    bind.Method("ShowPic", room, &chapter::ShowPic);
    bind.Method("HidePic", room, &chapter::HidePic);
    bind.Method("HideObjectAndDisableClickZone", room, &chapter::HideObjectAndDisableClickZone);
    bind.Method("SetClickZone", room, &chapter::SetClickZone);
    bind.Method("OnMouseClick", room, &chapter::TriggerClickZone);
    // The current room's blend mode toggled; the new mode stays with the program.
    bind.MethodWithoutResult("ShowMeTheMoney", room, &chapter::ToggleRoomBlend);
    bind.Method("SetCursorText", room, &chapter::SetCursorText);
    bind.Method("ZoomShow", room, &chapter::ZoomShow);
    bind.Method("ZoomForceClose", room, &chapter::ZoomForceClose);
    bind.Method("ShowAllClickZones", room, &chapter::ShowAllClickZones);
    bind.Method("SetGlobalState", room, &chapter::SetGlobalState);
    bind.Method("SetGlobalStateSilent", room, &chapter::SetGlobalStateSilent);
    bind.Method("GetGlobalState", room, &chapter::GetGlobalState);
    bind.Method("FlushGlobalState", room, &chapter::FlushGlobalState);
    bind.Method("FlushGlobalStates", room, &chapter::FlushGlobalStates);
    bind.Method("DebugWrite_GlobalStates", room, &chapter::DebugWrite_GlobalStates_all);
    bind.Method("TurnOffTrigger", room, &chapter::TurnOffTrigger);
    bind.Method("CheckStr", this, &gamewindow::CheckStr);
    bind.Method("GameScreenActive", mGameScreen, &gamescreen::SetActive);
    // The sound and ambience functions.
    TSoundSystem::GetInstance()->RegisterLuaFunctions(L);
    TAmbientSystem::GetInstance()->RegisterLuaFunctions(L);
    if (lua_State* W = GameWindowLuaWindowScriptState()) {
        MakeLuaBinder(W).Method("PauseAllSound", this, &gamewindow::PauseAllSound);
    }
    LuaBindFunction(L, "GetTextureWidth", &GameWindowLuaTextureWidth);
    LuaBindFunction(L, "GetTextureHeight", &GameWindowLuaTextureHeight);
    // "RunScript" and "CleanScripts" are there already: the commander binds them itself.
    TBlockSystem* blocks = mBlockSystem.get();
    bind.Method("IsBlocked", blocks, &TBlockSystem::IsBlocked);
    bind.Method("AddBlock", blocks, &TBlockSystem::LuaAddBlock);
    bind.Method("RemoveBlock", blocks, &TBlockSystem::LuaRemoveBlock);
    bind.Method("GetBlockCount", blocks, &TBlockSystem::GetBlockCount);
    if (lua_State* W = GameWindowLuaWindowScriptState()) {
        MakeLuaBinder(W).Method("ScriptQuitToMainMenu", this, &gamewindow::ScriptQuitToMainMenu);
        LuaBindFunction(W, "SendToSuperCommander", &GameWindowLuaSendToSuperCommander);
    }
    bind.Method("GetThisString", this, &gamewindow::GetThisString);
    bind.Method("ShowDialog", this, &gamewindow::ShowDialog);
}
