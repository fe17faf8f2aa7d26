// The script commander: runs the game's in-chapter Lua text (pick-up scripts, triggers,
// scripted objects, HUD and puzzle snippets) in a Lua state of its own, separate from the
// front end's window-script state. The game's command script is loaded into it once; every
// text then runs as a new coroutine thread of that state. A script that starts a timed task
// yields and waits in the queue under its id until the task ends and resumes it by that id.
//
// Ids: every script takes the next id (1, 2, 3, ...) when it starts; the current id is that
// of the script executing (0 when none does), so a task a script starts records its own
// script's id, whatever nested scripts do before it yields. A script that ends without
// yielding leaves its id unused. FlushQueue starts the ids at 1 again.
//
// Owners: each script runs for a named owner. The commander itself ("SuperCommander") is
// never limited; any other owner may have one script going at a time (its quota), except
// that a running script may start one further script under its own owner (RunScript from
// Lua). The current owner, id and running thread are those of the innermost run, and come
// back to the outer script's when a nested run or a resume returns.
//
// Removal: a queued script removed while it runs (its owner's scripts cleaned from inside it,
// or the queue flushed when it ends the chapter) is gone at once (quota erased, entry gone,
// never resumed or queued again); its thread is deleted when its run returns. A flush ends
// the scripts running at that moment in the same way.
//
// While the stop flag is set, queued scripts are not resumed (the chapter is ending).
//
// Failures: every text compiles as the chunk "Script"; a script that fails to compile, or fails
// when it runs or is resumed, is logged once more with where it came from (its source, else its
// owner) and its first characters.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/base/str.h"
#include "core/script/luaapi.h"

class SuperCommanderScript;
class TScript;

class SuperCommander {
public:
    // The commander's own owner name.
    static char const* const kOwnerName;  // "SuperCommander"
    // The game's command script, loaded when the commander is made.
    static char const* const kFunctionsFile;  // "scripts/supercommander/supercommander.lua"
    // The script text that asks for an owner's oldest queued script to be dropped.
    static char const* const kRemove;  // "REMOVE"

    // Makes the commander on first use (loading the command script).
    static SuperCommander* GetInstance();
    // The commander when it exists; never makes one.
    static SuperCommander* GetExisting() { return mInstance; }
    static void Shutdown();

    ~SuperCommander();
    SuperCommander(SuperCommander const&) = delete;
    SuperCommander& operator=(SuperCommander const&) = delete;

    // The commander's Lua state: the game window, the task manager and the save system bind
    // their functions in it.
    TScript* GetScript() const { return mScript.get(); }

    // Runs a script file in the commander's state. A missing file is logged.
    bool LoadFunctionsFile(str file);
    // Runs Lua text for an owner (empty: no quota check) as a new coroutine. The source names
    // where the text comes from for the log line of a failure (empty: the owner).
    void RunScript(str owner, str script, str source = str());
    // Runs Lua text for the current owner from inside a running script (Lua "RunScript").
    void RunScriptFromScript(str script);
    // A posted script message: "REMOVE" for an owner other than the commander drops that
    // owner's oldest queued script; any other text runs (an empty owner as the commander).
    bool OnMessage(SuperCommanderScript* message);
    // Resumes the queued script with this id (a timed task has ended).
    void Resume(unsigned int id);

    // Queues a yielded script under the current id.
    void AddToQueue(TScript* thread, str owner);
    void RemoveFromQueue(unsigned int id);
    // The oldest queued script of the owner (Lua "CleanScripts").
    void RemoveScriptByOwner(str owner);
    void RemoveQuota(str owner);
    // Whether the owner may start a script now; an allowed check uses up the allowance.
    bool CheckQuotas(str owner);

    // Deletes every queued script, forgets owners and quotas, and starts the ids at 1 again.
    void FlushQueue();
    // A flushed, fresh queue.
    void PushQueue();
    // Flushed, and no queue at all until a script is queued again.
    void PopQueue();
    // Pauses the task of the script running now, if any.
    void PauseRunningScript();

    void SetStop(bool stop) { mStop = stop; }
    bool GetStop() const { return mStop; }

    // The script executing now: its id (0 when none runs, or when the running script was
    // removed during its run), its owner (kOwnerName when none runs) and its thread.
    unsigned int GetCurrentId() const { return mCurrentId; }
    str const& GetCurrentOwner() const { return mCurrentOwner; }
    TScript* GetRunning() const { return mRunning; }
    // The id the next script will take.
    unsigned int GetNextId() const { return mNextId; }
    // Grows by one at every flush: ids restart there, so an id names the same script only
    // within one generation (a task of an ended chapter must not resume the next one's).
    unsigned int GetGeneration() const { return mGeneration; }

    bool HasQueue() const { return mQueue != nullptr; }
    bool IsQueued(unsigned int id) const;
    size_t GetQueueSize() const;
    // The owners of the queued scripts and the quota entries, for inspection.
    std::map<unsigned int, str> const& GetOwners() const { return mOwners; }
    std::map<str, unsigned int> const& GetQuotas() const { return mQuotas; }

private:
    using TQueue = std::map<unsigned int, std::unique_ptr<TScript>>;

    // One script executing, innermost last.
    struct TRun {
        TRun(unsigned int runId, str const& runOwner, TScript* runThread, str const& runLabel);
        unsigned int id;
        str owner;
        TScript* thread;
        str label;  // where the script comes from and how it begins, for a failure's log line
        bool removed = false;
        // A queued thread removed during its run, deleted when the run returns.
        std::unique_ptr<TScript> doomed;
    };

    SuperCommander();

    // Compiles the wrapped text on the thread and starts it; false when it failed to compile or
    // failed before it first yielded or ended.
    bool StartScript(TScript* thread, str const& script);
    void Enqueue(unsigned int id, std::unique_ptr<TScript> thread, str const& owner, str const& label);
    // The label of a script: its source, else its owner, and its first characters.
    static str ScriptLabel(str const& owner, str const& source, str const& script);
    // A thread taken out of the queue: deleted now, or when its run returns.
    void Retire(std::unique_ptr<TScript> thread);
    // The current owner, id and running thread from the innermost run.
    void SyncCurrent();
    // "print" in the commander's state: the arguments, tab-separated, as one log line.
    static int LuaPrint(lua_State* L);

    static SuperCommander* mInstance;

    std::unique_ptr<TScript> mScript;
    TScript* mRunning = nullptr;
    unsigned int mCurrentId = 0;
    unsigned int mNextId = 1;
    unsigned int mGeneration = 0;
    std::unique_ptr<TQueue> mQueue;
    std::map<unsigned int, str> mOwners;
    std::map<unsigned int, str> mLabels;
    std::map<str, unsigned int> mQuotas;
    str mCurrentOwner;
    bool mStop = false;
    std::vector<TRun> mRuns;
};
