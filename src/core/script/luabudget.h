// What a Lua state that runs content (effect, dialog, room and scene scripts) may spend. The
// state's allocator refuses to hold more than its memory cap, and each call into the state (a
// chunk run, a function call or one resume of a coroutine) may run so many instructions and so
// long (the processor time of its thread, which a machine busy with other work does not use
// up). A call past its budget ends with a Lua error naming the script, so a runaway loop or a
// giant string.rep in a content file cannot stall or exhaust the game.
//
// The count hook (TScript::InstallStopHook) looks every few instructions; the allocator looks at
// the clock too, since a library call such as string.rep runs no instructions while it
// works. Once a call has spent its budget it stays stopped: every further instruction of its
// thread raises the error and no allocation grows, so a script that catches the error with
// pcall cannot carry on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/script/luaapi.h"

class TLuaBudget {
public:
    struct TLimits {
        size_t memoryBytes;     // the most the state may hold at once
        uint64_t instructions;  // per call
        uint32_t milliseconds;  // per call, of the thread's processor time
    };
    // Particle and animation scripts: a call builds an effect's expression trees or steps an
    // animation, and returns.
    static TLimits const kEffectScript;
    // Dialogs, the script commander and comic scenes: their calls run the game's natives too.
    static TLimits const kGameScript;

    // Milliseconds of the calling thread's processor time; tests give a clock of their own.
    using TClock = std::function<uint64_t()>;

    explicit TLuaBudget(TLimits limits, TClock clock = TClock());
    ~TLuaBudget();
    TLuaBudget(TLuaBudget const&) = delete;
    TLuaBudget& operator=(TLuaBudget const&) = delete;

    // A new state whose memory goes through this budget, which must outlive it.
    lua_State* NewState();
    // The budget of the state L or its threads belong to; null for a state made otherwise.
    static TLuaBudget* Of(lua_State* L);

    // lua_pcall and lua_resume under the budget of L's state (plain ones for a state without
    // one). A call the budget stopped leaves the budget's message as its error, whatever error
    // ended it.
    static int PCall(lua_State* L, int nargs, int nresults, int errfunc);
    static int Resume(lua_State* L, int nargs);

    // From the count hook: raises the stop error in L when the running call has spent its budget.
    static void Check(lua_State* L, lua_Debug* ar);

    // True when the call that ended last was stopped by the budget (not by an error of its own).
    bool LastCallStopped() const { return mLastCallStopped; }
    size_t GetBytes() const { return mBytes; }
    TLimits const& GetLimits() const { return mLimits; }
    // Other limits and clock from the next call on (tests).
    void SetLimits(TLimits limits) { mLimits = limits; }
    void SetClock(TClock clock) { mClock = std::move(clock); }

private:
    struct TCall {
        uint64_t started = 0;
        uint64_t instructions = 0;
        unsigned allocations = 0;
        int hookCount = 0;    // the count of the thread's hook when the call began
        std::string name;     // the script the call runs, for the message
        std::string stopped;  // the message, once the budget is spent
    };

    static void* Allocate(void* budget, void* block, size_t oldSize, size_t newSize);
    void* Reallocate(void* block, size_t oldSize, size_t newSize);
    uint64_t Now() const;
    bool OverTime(TCall const& call) const;
    // Marks the running call stopped; where names the script and its position.
    void Stop(std::string const& where, char const* why);
    void Begin(lua_State* L, std::string name);
    // The call's result; the budget's message becomes its error when the budget stopped it.
    int End(lua_State* L, int result);

    TLimits mLimits;
    TClock mClock;
    size_t mBytes = 0;
    bool mLastCallStopped = false;
    std::vector<TCall> mCalls;  // calls from natives back into the state nest
};
