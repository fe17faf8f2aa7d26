// The manager's Lua functions: one table, bound row by row in the script commander's state.
#include <boost/shared_ptr.hpp>

#include "commander/supercommander.h"
#include "core/script/script.h"
#include "core/sprite/sprite.h"
#include "effects/fx_screen.h"
#include "spritetasks/spritealpha.h"
#include "tasks/taskmanager.h"

// The table is built on the first call and shared by all managers. Binding and unbinding both walk
// it, so a row added here is handled by both.
std::vector<TTaskManager::TLuaFunction> const& TTaskManager::GetLuaFunctions() {
    static std::vector<TLuaFunction> const functions = {
        // Dialog, message and flow functions.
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
        // Effect-layer functions.
        {"GuiFade", &PushLuaMethod<&TTaskManager::GuiFade>},
    };
    return functions;
}

// Each push leaves one closure that lua_setglobal pops, so the Lua stack ends as it began. A
// global already under a row's name is replaced.
void TTaskManager::RegisterLuaScripts() {
    SuperCommander* commander = SuperCommander::GetExisting();
    if (!commander || !commander->GetScript()) return;
    lua_State* L = commander->GetScript()->GetState();
    for (TLuaFunction const& function : GetLuaFunctions()) {
        function.push(L, this);
        lua_setglobal(L, function.name);
    }
}

// Checks the owner of each global before clearing it. If a second manager has bound the names in
// the meantime, its closures hold another pointer and stay.
void TTaskManager::UnbindLuaScripts() {
    SuperCommander* commander = SuperCommander::GetExisting();
    if (!commander || !commander->GetScript()) return;
    lua_State* L = commander->GetScript()->GetState();
    for (TLuaFunction const& function : GetLuaFunctions()) {
        lua_getglobal(L, function.name);
        bool mine = false;
        // A closure on a manager keeps the manager as its first upvalue.
        if (lua_iscfunction(L, -1) && lua_getupvalue(L, -1, 1)) {
            // The address alone is compared; a value that is no userdata gives null and never
            // matches.
            mine = lua_touserdata(L, -1) == this;
            // lua_getupvalue pushes a value only when it succeeds, so this pop belongs inside the
            // branch. The pop after it drops the global itself.
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        if (mine) {
            lua_pushnil(L);
            lua_setglobal(L, function.name);
        }
    }
}

// With no layer or no fader it returns before a task exists, so no id is used. Otherwise the task
// gets the fader and PushTask decides whether it runs.
void TTaskManager::GuiFade(float alpha, bool resumable) {
    boost::shared_ptr<TSprite> fader = mGuiLayer ? mGuiLayer->GetFader() : boost::shared_ptr<TSprite>();
    if (!fader) return;
    PushTask("GuiFade", new TSpriteAlpha(fader, alpha, 1.0f), resumable);
}
