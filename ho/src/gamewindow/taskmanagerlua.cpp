// The manager's Lua functions: one table, bound row by row in the script commander's state
// through the game's binder.
#include "commander/supercommander.h"
#include "core/script/script.h"
#include "gamewindow/taskmanager.h"

std::vector<TTaskManager::TLuaFunction> const& TTaskManager::GetLuaFunctions() {
    static std::vector<TLuaFunction> const functions = [] {
        // Dialog, message and flow functions.
        std::vector<TLuaFunction> all = {
            {"Wait", &BindLuaMethod<&TTaskManager::Wait>},
            {"SAA", &BindLuaMethod<&TTaskManager::SAA>},
            {"Comics", &BindLuaMethod<&TTaskManager::Comics>},
            {"Quit", &BindLuaMethod<&TTaskManager::Quit>},
            {"QuitGameScript", &BindLuaMethod<&TTaskManager::QuitGameScript>},
            {"Overlay_Message", &BindLuaMethod<&TTaskManager::Overlay_Message>},
            {"PickUpWindow", &BindLuaMethod<&TTaskManager::PickUpWindow>},
            {"PopUpTutorial", &BindLuaMethod<&TTaskManager::PopUpTutorial>},
            {"PopUpTutorialType2", &BindLuaMethod<&TTaskManager::PopUpTutorialType2>},
            {"HintObjectUse", &BindLuaMethod<&TTaskManager::HintObjectUse>},
            {"GoingToTakeItem", &BindLuaMethod<&TTaskManager::GoingToTakeItem>},
            {"GoingToTakeItem2", &BindLuaMethod<&TTaskManager::GoingToTakeItem2>},
        };
        // Each topic file gives its rows, in binding order.
        for (auto const* part : {&GetSceneLuaFunctions(), &GetFxLuaFunctions()})
            all.insert(all.end(), part->begin(), part->end());
        return all;
    }();
    return functions;
}

namespace {

// The script commander's state, where the chapter's scripts run; null without a commander.
lua_State* TaskManagerLuaCommanderState() {
    SuperCommander* commander = SuperCommander::GetExisting();
    TScript* script = commander ? commander->GetScript() : nullptr;
    return script ? script->GetState() : nullptr;
}

}  // namespace

void TTaskManager::RegisterLuaScripts() {
    lua_State* L = TaskManagerLuaCommanderState();
    if (!L) return;
    TLuaGlobalBinder binder = mLuaGlobals.Binder(L);
    for (TLuaFunction const& function : GetLuaFunctions()) function.bind(binder, function.name, this);
}

void TTaskManager::UnbindLuaScripts() {
    mLuaGlobals.Release(TaskManagerLuaCommanderState());
}
