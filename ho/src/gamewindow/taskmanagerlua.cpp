// The manager's Lua functions: one table, bound row by row in the script commander's state.
#include "commander/supercommander.h"
#include "core/script/script.h"
#include "gamewindow/taskmanager.h"

std::vector<TTaskManager::TLuaFunction> const& TTaskManager::GetLuaFunctions() {
    static std::vector<TLuaFunction> const functions = [] {
        // Dialog, message and flow functions.
        std::vector<TLuaFunction> all = {
            {"Wait", &PushLuaMethod<&TTaskManager::Wait>},
            {"SAA", &PushLuaMethod<&TTaskManager::SAA>},
            {"Comics", &PushLuaMethod<&TTaskManager::Comics>},
            {"Quit", &PushLuaMethod<&TTaskManager::Quit>},
            {"QuitGameScript", &PushLuaMethod<&TTaskManager::QuitGameScript>},
            {"Overlay_Message", &PushLuaMethod<&TTaskManager::Overlay_Message>},
            {"PickUpWindow", &PushLuaMethod<&TTaskManager::PickUpWindow>},
            {"PopUpTutorial", &PushLuaMethod<&TTaskManager::PopUpTutorial>},
            {"PopUpTutorialType2", &PushLuaMethod<&TTaskManager::PopUpTutorialType2>},
            {"HintObjectUse", &PushLuaMethod<&TTaskManager::HintObjectUse>},
            {"GoingToTakeItem", &PushLuaMethod<&TTaskManager::GoingToTakeItem>},
            {"GoingToTakeItem2", &PushLuaMethod<&TTaskManager::GoingToTakeItem2>},
        };
        // Each topic file gives its rows, in binding order.
        for (auto const* part : {&GetSceneLuaFunctions(), &GetFxLuaFunctions()})
            all.insert(all.end(), part->begin(), part->end());
        return all;
    }();
    return functions;
}

void TTaskManager::RegisterLuaScripts() {
    SuperCommander* commander = SuperCommander::GetExisting();
    if (!commander || !commander->GetScript()) return;
    lua_State* L = commander->GetScript()->GetState();
    for (TLuaFunction const& function : GetLuaFunctions()) {
        function.push(L, this);
        lua_setglobal(L, function.name);
    }
}

void TTaskManager::UnbindLuaScripts() {
    SuperCommander* commander = SuperCommander::GetExisting();
    if (!commander || !commander->GetScript()) return;
    lua_State* L = commander->GetScript()->GetState();
    for (TLuaFunction const& function : GetLuaFunctions()) {
        lua_getglobal(L, function.name);
        bool mine = false;
        // A closure on a manager keeps the manager as its first upvalue.
        if (lua_iscfunction(L, -1) && lua_getupvalue(L, -1, 1)) {
            mine = lua_touserdata(L, -1) == this;
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        if (mine) {
            lua_pushnil(L);
            lua_setglobal(L, function.name);
        }
    }
}
