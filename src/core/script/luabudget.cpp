#include "core/script/luabudget.h"

#include <time.h>

#include <cstdlib>

#include "core/base/str.h"

// A call into an effect script takes a millisecond or two; a dialog, room or scene script's
// call (which runs the game's natives, a room's loading among them) well under a second. The
// budgets lie two orders of magnitude above what the sample's content spends.
TLuaBudget::TLimits const TLuaBudget::kEffectScript = {size_t(64) << 20, 50000000, 500};
TLuaBudget::TLimits const TLuaBudget::kGameScript = {size_t(256) << 20, 200000000, 10000};

namespace {
// Allocations between two looks at the clock; a large one always looks.
constexpr unsigned kClockEvery = 64;
constexpr size_t kLargeAllocation = size_t(64) << 10;
char const* const kStopped = ": script stopped: ";

// The script a call runs: the function below its nargs arguments, or for a suspended
// coroutine the Lua function it waits in.
std::string SourceOf(lua_State* L, int nargs) {
    lua_Debug ar;
    if (lua_status(L) == LUA_YIELD) {
        for (int level = 0; lua_getstack(L, level, &ar); ++level) {
            if (lua_getinfo(L, "S", &ar) && ar.what[0] != 'C') return ar.short_src;
        }
        return "coroutine";
    }
    if (lua_gettop(L) < nargs + 1) return "?";
    lua_pushvalue(L, -(nargs + 1));
    return lua_getinfo(L, ">S", &ar) ? ar.short_src : "?";
}
}  // namespace

TLuaBudget::TLuaBudget(TLimits limits, TClock clock) : mLimits(limits), mClock(std::move(clock)) {}

TLuaBudget::~TLuaBudget() = default;

lua_State* TLuaBudget::NewState() {
    return lua_newstate(&TLuaBudget::Allocate, this);
}

TLuaBudget* TLuaBudget::Of(lua_State* L) {
    if (!L) return nullptr;
    void* data = nullptr;
    lua_Alloc allocator = lua_getallocf(L, &data);
    return allocator == &TLuaBudget::Allocate ? static_cast<TLuaBudget*>(data) : nullptr;
}

uint64_t TLuaBudget::Now() const {
    if (mClock) return mClock();
    // The processor time of the calling thread (a call runs on one thread): a call that works
    // spends it as fast as real time, while a machine busy with other programs, which only
    // makes the call wait, does not bring it nearer its budget.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

bool TLuaBudget::OverTime(TCall const& call) const {
    return Now() - call.started > mLimits.milliseconds;
}

void* TLuaBudget::Allocate(void* budget, void* block, size_t oldSize, size_t newSize) {
    return static_cast<TLuaBudget*>(budget)->Reallocate(block, oldSize, newSize);
}

void* TLuaBudget::Reallocate(void* block, size_t oldSize, size_t newSize) {
    size_t const held = block ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        mBytes -= held;
        return nullptr;
    }
    // Between calls nothing is refused: a native's push there has no call to fail.
    if (newSize > held && !mCalls.empty()) {
        TCall& call = mCalls.back();
        if (!call.stopped.empty()) return nullptr;
        size_t const grow = newSize - held;
        if (mBytes + grow > mLimits.memoryBytes) {
            Stop(call.name,
                 str::getFormatted("more than %u MB of memory", unsigned(mLimits.memoryBytes >> 20)).c_str());
            return nullptr;
        }
        if ((++call.allocations % kClockEvery == 0 || grow >= kLargeAllocation) && OverTime(call)) {
            Stop(call.name, str::getFormatted("more than %u ms in one call", mLimits.milliseconds).c_str());
            return nullptr;
        }
    }
    void* out = std::realloc(block, newSize);
    if (out) mBytes = mBytes - held + newSize;
    return out;
}

void TLuaBudget::Stop(std::string const& where, char const* why) {
    TCall& call = mCalls.back();
    if (call.stopped.empty()) call.stopped = where + kStopped + why;
}

void TLuaBudget::Check(lua_State* L, lua_Debug* ar) {
    TLuaBudget* budget = Of(L);
    if (!budget || budget->mCalls.empty()) return;
    TCall& call = budget->mCalls.back();
    call.instructions += static_cast<uint64_t>(lua_gethookcount(L));
    bool const first = call.stopped.empty();
    if (first) {
        str why;
        if (call.instructions > budget->mLimits.instructions) {
            why = str::getFormatted("more than %llu instructions in one call",
                                    static_cast<unsigned long long>(budget->mLimits.instructions));
        } else if (budget->OverTime(call)) {
            why = str::getFormatted("more than %u ms in one call", budget->mLimits.milliseconds);
        } else {
            return;
        }
        std::string where = "?";
        if (lua_getinfo(L, "Sl", ar)) {
            where = ar->short_src;
            if (ar->currentline > 0) where += ":" + std::to_string(ar->currentline);
        }
        // Pushed while the call may still allocate.
        lua_pushstring(L, (where + kStopped + why.c_str()).c_str());
        budget->Stop(where, why.c_str());
    }
    // From now on every instruction of this thread stops it again, so a pcall in the script
    // cannot carry on past the budget.
    if (lua_gethookcount(L) != 1) lua_sethook(L, lua_gethook(L), lua_gethookmask(L), 1);
    // Again: the message cannot be pushed (no growth is allowed any more), and the refusal raises
    // a memory error; the call's end puts the message in its place.
    if (!first) lua_pushstring(L, call.stopped.c_str());
    lua_error(L);
}

void TLuaBudget::Begin(lua_State* L, std::string name) {
    TCall call;
    call.started = Now();
    call.hookCount = lua_gethookcount(L);
    call.name = std::move(name);
    mCalls.push_back(std::move(call));
}

int TLuaBudget::End(lua_State* L, int result) {
    TCall call = std::move(mCalls.back());
    mCalls.pop_back();
    // An inner call's time is its own, not the time of the call that made it.
    if (!mCalls.empty()) mCalls.back().started += Now() - call.started;
    mLastCallStopped = !call.stopped.empty();
    if (call.stopped.empty()) return result;
    if (lua_gethookcount(L) == 1 && call.hookCount != 1)
        lua_sethook(L, lua_gethook(L), lua_gethookmask(L), call.hookCount);
    if (result != 0 && result != LUA_YIELD) {
        lua_pop(L, 1);
        lua_pushstring(L, call.stopped.c_str());
    }
    return result;
}

int TLuaBudget::PCall(lua_State* L, int nargs, int nresults, int errfunc) {
    TLuaBudget* budget = Of(L);
    if (!budget) return lua_pcall(L, nargs, nresults, errfunc);
    budget->Begin(L, SourceOf(L, nargs));
    return budget->End(L, lua_pcall(L, nargs, nresults, errfunc));
}

int TLuaBudget::Resume(lua_State* L, int nargs) {
    TLuaBudget* budget = Of(L);
    if (!budget) return lua_resume(L, nargs);
    budget->Begin(L, SourceOf(L, nargs));
    return budget->End(L, lua_resume(L, nargs));
}
