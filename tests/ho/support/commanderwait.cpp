/*
 * Lets a commander script sleep on the platform timer: the Lua functions make a task holding the
 * running script's id, hand it to the adopter, and the task later resumes that id.
 */
#include "ho/support/commanderwait.h"

#include <utility>

#include "commander/supercommander.h"
#include "core/script/luaapi.h"
#include "core/script/script.h"

namespace {

std::function<void(TCommanderWaitTask*)> gWaitAdopter;

void StartCommanderWait(lua_State* L) {
    SuperCommander* commander = SuperCommander::GetExisting();
    if (!commander || !gWaitAdopter) return;
    auto const ms = static_cast<uint32_t>(lua_tonumber(L, 1));
    gWaitAdopter(new TCommanderWaitTask(commander->GetCurrentId(), ms));
}

int LuaCommanderWait(lua_State* L) {
    StartCommanderWait(L);
    // Lua requires a C function to yield as its return expression, so the task is started first.
    return lua_yield(L, 0);
}

int LuaCommanderStartWait(lua_State* L) {
    StartCommanderWait(L);
    return 0;
}

}  // namespace

TCommanderWaitTask::TCommanderWaitTask(unsigned int id, uint32_t ms) : mScriptId(id) {
    SetDelay(ms, false, true, false);
}

bool TCommanderWaitTask::Animate() {
    // The commander is looked up again because it may have been shut down during the wait.
    if (SuperCommander* commander = SuperCommander::GetExisting()) commander->Resume(mScriptId);
    return false;
}

void BindCommanderWaits(std::function<void(TCommanderWaitTask*)> adopt) {
    gWaitAdopter = std::move(adopt);
    SuperCommander* commander = SuperCommander::GetExisting();
    if (!commander) return;
    lua_State* L = commander->GetScript()->GetState();
    lua_register(L, "Wait", LuaCommanderWait);
    lua_register(L, "StartWait", LuaCommanderStartWait);
}
