// The host of one Lua state, or of one coroutine thread of a state. It runs Lua files and
// text with uniform error reporting, and runs the function that a chunk returns as its
// coroutine: the script is an animation task that resumes that coroutine on every due turn
// of the task list holding it, until the coroutine returns or fails.
//
// Lua 5.1 rules: every coroutine runs on a thread of its own (lua_newthread, anchored in
// the registry); calls into a script run on the main state, which never yields.
#pragma once

#include <memory>
#include <vector>

#include "core/base/str.h"
#include "core/math/color.h"
#include "core/script/luaapi.h"
#include "core/script/luabudget.h"
#include "core/window/animtask.h"

class TLuaObjectWrapper;
class TLuaTable;
class TLuaThread;

class TScript : public TAnimTask {
public:
    // With a null state the script opens a state of its own. The script closes its state
    // when destroyed. It starts paused: it does nothing until a coroutine is started.
    explicit TScript(lua_State* state = nullptr);
    // A script of its own state, which runs content under a budget (see TLuaBudget) and
    // has the stop hook.
    explicit TScript(TLuaBudget::TLimits const& limits);
    ~TScript() override;
    TScript(TScript const&) = delete;
    TScript& operator=(TScript const&) = delete;

    // The script that runs a state or thread (a coroutine's thread finds the script that
    // started it; a thread made by Lua itself finds the script of its main state); null
    // when no script runs it.
    static TScript* FromState(lua_State* state);

    // The search path of required files, shared by every script; set into the global
    // LUA_PATH before each DoLuaString.
    static str mLuaPath;

    // Opens the libraries (base with coroutine, string, table, math) and installs the
    // standard globals.
    void LuaInit();

    lua_State* GetState() const { return mState; }

    // A new script on a new coroutine thread of this state (sharing its globals), paused.
    // The caller owns it, pushes a function on its state and resumes it.
    TScript* NewThread();

    // Resumes the coroutine with the given number of values on top of the stack.
    // Returns 0 when it yielded or returned, else Lua's error code (after logging it).
    int Resume(int nargs);
    bool Animate() override;
    // True while the script's coroutine is suspended in a yield.
    bool CoroutineActive(int unused = 0) const;

    // Calls the function lying below nargs arguments on the stack, asking for nresults
    // results; a single result that is a function is started as the coroutine.
    int RunFunction(int nargs, int nresults);
    // Runs a Lua file through its cached compiled chunk. True when it loaded and ran;
    // returnedFunction, when given, tells whether the chunk returned a function.
    bool RunScript(str file, bool* returnedFunction = nullptr);
    // Compiles and runs Lua text (length -1: the whole text). With results 0 nothing stays
    // on the stack; otherwise the results do (nothing on failure).
    void DoLuaString(str text, int length = -1, int results = 0);

    void SetGlobalString(str name, str value);
    // Pops the value on top of the stack as text ("" for what is no string or number).
    str PopString();
    static str PopString(lua_State* L);
    // Pops a table {red, green, blue, alpha} as a colour (missing elements give 0; a value
    // that is no table gives all 0).
    TColor PopColor();
    static TColor PopColor(lua_State* L);

    // Handles made for a native function's arguments, deleted at the next resume or
    // function run, or with the script.
    void DeferDelete(TLuaObjectWrapper* handle);
    void DeferDeleteTable(TLuaTable* table);

    // Hands the function on top of the stack (popped) to the running coroutine; the base
    // script cannot, and returns false.
    virtual bool InjectFunction();

    // The platform's answer to "is the program being closed?" (null: never). A state given
    // the stop hook asks it every kStopCheckInstructions instructions and, once it says yes,
    // raises an error in the running script, so a script that never ends cannot hold the
    // program. The same hook checks the state's budget, if it has one.
    using TStopCheck = bool (*)();
    static void SetStopCheck(TStopCheck check) { mStopCheck = check; }
    static constexpr int kStopCheckInstructions = 1000;
    // Gives the state (and every coroutine made from it later) the stop hook.
    static void InstallStopHook(lua_State* L);

protected:
    // Calls a protected function on L with the error handler "_ALERT".
    int ProtectedCall(lua_State* L, int nargs, int nresults);

private:
    struct TThreadTag {};
    TScript(lua_State* thread, TLuaThread* anchor, TScript* owner, TThreadTag);
    void Open(lua_State* state);

    void DeleteDeferred();
    // Runs the function under the arguments on L (the main state) and leaves the results.
    int CallFunction(lua_State* L, int nargs, int nresults);
    // Starts the function on top of L as the script's coroutine (the value stays on L).
    void StartCoroutine(lua_State* L);
    // The thread that runs the coroutine, or null.
    lua_State* CoroutineThread() const;
    void ReleaseCoroutine();
    static void SetLuaPath(lua_State* L);
    static void StopHook(lua_State* L, lua_Debug* ar);
    static TStopCheck mStopCheck;
    void Orphan();

    std::unique_ptr<TLuaBudget> mBudget;  // of a budgeted state; it outlives the state
    lua_State* mState = nullptr;          // the state or thread the script runs in
    lua_State* mMain = nullptr;           // the main state of mState
    TLuaThread* mThread = nullptr;        // the anchor of mState when it is a thread
    TScript* mOwner = nullptr;            // the script whose state a thread script shares
    TLuaThread* mCoroutine = nullptr;     // the coroutine a script with its own state started
    std::vector<TScript*> mChildren;      // thread scripts made from this one
    std::vector<TLuaObjectWrapper*> mDeferred;
};
