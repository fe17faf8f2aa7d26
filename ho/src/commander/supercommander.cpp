#include "commander/supercommander.h"

#include <string>
#include <utility>

#include "base/supercommanderscript.h"
#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/platform/platform.h"
#include "core/script/luabind.h"
#include "core/script/script.h"
#include "core/script/scriptglobals.h"

char const* const SuperCommander::kOwnerName = "SuperCommander";
char const* const SuperCommander::kFunctionsFile = "scripts/supercommander/supercommander.lua";
char const* const SuperCommander::kRemove = "REMOVE";

SuperCommander* SuperCommander::mInstance = nullptr;

SuperCommander::TRun::TRun(unsigned int runId, str const& runOwner, TScript* runThread, str const& runLabel)
    : id(runId), owner(runOwner), thread(runThread), label(runLabel) {}

SuperCommander* SuperCommander::GetInstance() {
    if (!mInstance) mInstance = new SuperCommander();
    return mInstance;
}

void SuperCommander::Shutdown() {
    delete mInstance;
    mInstance = nullptr;
}

SuperCommander::SuperCommander() : mCurrentOwner(kOwnerName) {
    // A game script stuck in a loop or growing without bound cannot hold the game.
    mScript = std::make_unique<TScript>(TLuaBudget::kGameScript);
    lua_State* L = mScript->GetState();
    // Bound directly, not through the game's binder: the state is the commander's own and
    // closes with it, so none of these closures can be called once the commander is gone.
    // "RunScript" and "CleanScripts" are bound here only, before the command script loads.
    LuaBindFunction(L, "print", &SuperCommander::LuaPrint);
    // The command script asks the configuration whether to trace its calls.
    LuaBindFunction(L, "IsEnabled", &TPlatform::IsEnabled);
    LuaBindMethod(L, "RunScript", this, &SuperCommander::RunScriptFromScript);
    LuaBindMethod(L, "CleanScripts", this, &SuperCommander::RemoveScriptByOwner);
    LoadFunctionsFile(kFunctionsFile);
    mNextId = 1;
    PushQueue();
    mStop = false;
}

SuperCommander::~SuperCommander() {
    PopQueue();
    mScript.reset();
}

bool SuperCommander::LoadFunctionsFile(str file) {
    if (!TFile::Exists(file)) {
        WriteDbg("The command script assets/%s is missing; the game's scripts will not find its functions.",
                 file.c_str());
        return false;
    }
    return mScript->RunScript(file);
}

bool SuperCommander::CheckQuotas(str owner) {
    if (owner == str(kOwnerName)) return true;
    auto entry = mQuotas.find(owner);
    if (entry == mQuotas.end()) {
        mQuotas[owner] = 0;
        return true;
    }
    if (entry->second == 0) return false;
    --entry->second;
    return true;
}

void SuperCommander::RemoveQuota(str owner) {
    mQuotas.erase(owner);
}

void SuperCommander::RunScript(str owner, str script, str source) {
    if (!owner.empty() && !CheckQuotas(owner)) return;
    std::unique_ptr<TScript> thread(mScript->NewThread());
    if (!thread) {
        RemoveQuota(owner);
        return;
    }
    unsigned int const id = mNextId++;
    str const label = ScriptLabel(owner, source, script);
    mRuns.emplace_back(id, owner, thread.get(), label);
    SyncCurrent();
    if (!StartScript(thread.get(), script)) WriteDbg("Script failed: %s", label.c_str());
    bool const removed = mRuns.back().removed;
    mRuns.pop_back();
    if (!removed) {
        if (thread->CoroutineActive()) {
            Enqueue(id, std::move(thread), owner, label);
        } else {
            RemoveQuota(owner);
        }
    }
    SyncCurrent();
}

bool SuperCommander::StartScript(TScript* thread, str const& script) {
    lua_State* T = thread->GetState();
    // The line break keeps "end" out of a comment on the text's last line.
    std::string text = "function Script()  ";
    text += script.c_str();
    text += "\nend return Script;";
    if (luaL_loadbuffer(T, text.data(), text.size(), "Script") != 0) {
        LuaAlert(T);
        return false;
    }
    // A coroutine that failed keeps its error status.
    return thread->RunFunction(0, 1) == 0 && lua_status(T) <= LUA_YIELD;
}

str SuperCommander::ScriptLabel(str const& owner, str const& source, str const& script) {
    std::string label;
    if (!source.empty()) {
        label = source.c_str();
    } else if (!owner.empty() && owner != str(kOwnerName)) {
        label = std::string("owner \"") + owner.c_str() + "\"";
    } else {
        label = "the game";
    }
    // The first characters, each run of blanks and line breaks as one blank.
    size_t const kHeadLength = 60;
    std::string head;
    bool cut = false;
    for (char const* p = script.c_str(); *p; ++p) {
        bool const blank = *p == ' ' || *p == '\t' || *p == '\r' || *p == '\n';
        if (blank && (head.empty() || head.back() == ' ')) continue;
        if (head.size() == kHeadLength) {
            cut = true;
            break;
        }
        head += blank ? ' ' : *p;
    }
    while (!head.empty() && head.back() == ' ') head.pop_back();
    label += ": \"" + head + (cut ? "...\"" : "\"");
    return str(label.c_str());
}

void SuperCommander::RunScriptFromScript(str script) {
    // One more script under the running script's own owner.
    ++mQuotas[mCurrentOwner];
    str const source = mRuns.empty() ? str() : str("RunScript in ") + mRuns.back().label;
    RunScript(mCurrentOwner, script, source);
}

bool SuperCommander::OnMessage(SuperCommanderScript* message) {
    if (!message) return false;
    str owner = message->owner.empty() ? str(kOwnerName) : message->owner;
    if (message->script == str(kRemove) && owner != str(kOwnerName)) {
        RemoveScriptByOwner(owner);
    } else {
        RunScript(owner, message->script, message->source);
    }
    return true;
}

void SuperCommander::Resume(unsigned int id) {
    if (mStop || !mQueue) return;
    auto queued = mQueue->find(id);
    if (queued == mQueue->end()) return;
    TScript* thread = queued->second.get();
    // A script running now (it resumes its own id) is not resumed inside itself.
    if (!thread->CoroutineActive()) return;
    auto owner = mOwners.find(id);
    auto label = mLabels.find(id);
    mRuns.emplace_back(id, owner != mOwners.end() ? owner->second : str(kOwnerName), thread,
                       label != mLabels.end() ? label->second : str("the game"));
    SyncCurrent();
    if (thread->Resume(0) != 0) WriteDbg("Script failed: %s", mRuns.back().label.c_str());
    TRun run = std::move(mRuns.back());
    mRuns.pop_back();
    if (!run.removed && !thread->CoroutineActive()) RemoveFromQueue(id);
    SyncCurrent();
    // A thread removed during its run goes with the run, here.
}

void SuperCommander::AddToQueue(TScript* thread, str owner) {
    std::unique_ptr<TScript> owned(thread);
    Enqueue(mCurrentId != 0 ? mCurrentId : mNextId++, std::move(owned), owner,
            ScriptLabel(owner, str(), str()));
}

void SuperCommander::Enqueue(unsigned int id, std::unique_ptr<TScript> thread, str const& owner,
                             str const& label) {
    mOwners[id] = owner;
    mLabels[id] = label;
    if (!mQueue) mQueue = std::make_unique<TQueue>();
    std::unique_ptr<TScript>& slot = (*mQueue)[id];
    if (slot) Retire(std::move(slot));
    slot = std::move(thread);
}

void SuperCommander::RemoveFromQueue(unsigned int id) {
    auto owner = mOwners.find(id);
    if (owner != mOwners.end()) {
        RemoveQuota(owner->second);
        mOwners.erase(owner);
    }
    mLabels.erase(id);
    if (!mQueue) return;
    auto queued = mQueue->find(id);
    if (queued == mQueue->end()) return;
    std::unique_ptr<TScript> thread = std::move(queued->second);
    mQueue->erase(queued);
    Retire(std::move(thread));
}

void SuperCommander::Retire(std::unique_ptr<TScript> thread) {
    for (TRun& run : mRuns) {
        if (run.thread != thread.get()) continue;
        run.removed = true;
        run.doomed = std::move(thread);
        SyncCurrent();
        return;
    }
    // Not running: it goes now.
}

void SuperCommander::RemoveScriptByOwner(str owner) {
    for (auto const& entry : mOwners) {
        if (entry.second == owner) {
            RemoveFromQueue(entry.first);
            return;
        }
    }
}

void SuperCommander::FlushQueue() {
    // Scripts running now end with the rest: they are never queued or resumed.
    for (TRun& run : mRuns) run.removed = true;
    if (mQueue) {
        TQueue queue;
        queue.swap(*mQueue);
        for (auto& entry : queue) Retire(std::move(entry.second));
    }
    mOwners.clear();
    mLabels.clear();
    mQuotas.clear();
    mNextId = 1;
    ++mGeneration;
    SyncCurrent();
}

void SuperCommander::PushQueue() {
    FlushQueue();
    mQueue = std::make_unique<TQueue>();
}

void SuperCommander::PopQueue() {
    FlushQueue();
    mQueue.reset();
}

void SuperCommander::PauseRunningScript() {
    if (mRunning) mRunning->Pause();
}

bool SuperCommander::IsQueued(unsigned int id) const {
    return mQueue && mQueue->count(id) != 0;
}

size_t SuperCommander::GetQueueSize() const {
    return mQueue ? mQueue->size() : 0;
}

void SuperCommander::SyncCurrent() {
    if (mRuns.empty()) {
        mCurrentOwner = kOwnerName;
        mCurrentId = 0;
        mRunning = nullptr;
        return;
    }
    TRun const& run = mRuns.back();
    mCurrentOwner = run.owner;
    // A removed script has no id any more: a task it starts now resumes nothing.
    mCurrentId = run.removed ? 0 : run.id;
    mRunning = run.thread;
}

int SuperCommander::LuaPrint(lua_State* L) {
    // The line is made on the Lua stack: nothing of ours to leave behind if tostring fails.
    int const n = lua_gettop(L);
    lua_getglobal(L, "tostring");
    int const tostring = lua_gettop(L);
    for (int i = 1; i <= n; ++i) {
        if (i > 1) lua_pushliteral(L, "\t");
        lua_pushvalue(L, tostring);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        if (!lua_isstring(L, -1)) {
            lua_pop(L, 1);
            lua_pushliteral(L, "?");
        }
    }
    lua_concat(L, lua_gettop(L) - tostring);
    WriteDbg("%s", lua_tostring(L, -1));
    return 0;
}
