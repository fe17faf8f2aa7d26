// The budget of a Lua state that runs content: a call that loops, works inside a library call
// or grows without end stops with an error naming its script, a pcall in the script cannot
// carry on past it, and each call (or resume) has the whole budget for itself.
#include "core/script/luabudget.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/script/script.h"
#include "core/script/scriptglobals.h"

namespace {

class LuaBudgetTest : public ::testing::Test {
protected:
    // 100,000 instructions and 50 ms a call, 1 MB in all; the clock stands still unless a test
    // moves it.
    void SetUp() override {
        mBudget = std::make_unique<TLuaBudget>(TLuaBudget::TLimits{size_t(1) << 20, 100000, 50},
                                               [this] { return mNow += mStep; });
        L = mBudget->NewState();
        LuaOpenStandardLibraries(L);
        TScript::InstallStopHook(L);
    }
    void TearDown() override { lua_close(L); }

    // Runs the text as the chunk "=name"; returns the error, or "" when it ran to its end.
    std::string Run(char const* text, char const* name = "=content.lua") {
        if (luaL_loadbuffer(L, text, std::strlen(text), name) != 0) return "does not compile";
        if (TLuaBudget::PCall(L, 0, 0, 0) == 0) return "";
        std::string error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no text)";
        lua_pop(L, 1);
        return error;
    }

    std::unique_ptr<TLuaBudget> mBudget;
    lua_State* L = nullptr;
    uint64_t mNow = 0;
    uint64_t mStep = 0;
};

TEST_F(LuaBudgetTest, ARunawayCallStopsWithAnErrorNamingItsScript) {
    char const* const kInstructions = ": script stopped: more than 100000 instructions in one call";
    char const* const kTime = ": script stopped: more than 50 ms in one call";
    char const* const kMemory = ": script stopped: more than 1 MB of memory";
    struct TCase {
        char const* text;
        uint64_t step;  // clock milliseconds a look
        char const* error;
    } const cases[] = {
        {"while true do end", 0, kInstructions},
        {"while true do end", 1, kTime},
        // Busy inside string.rep, where no instruction runs: the allocator looks at the clock.
        {"local t = {}\nfor i = 1, 1e9 do t[i % 9] = string.rep('x', 1e5) end", 1, kTime},
        {"local t = {}\nfor i = 1, 1e9 do t[i] = string.rep('x', 1e5) .. i end", 0, kMemory},
        {"local s = string.rep('x', 1e9)", 0, kMemory},
        // Caught by the script, the stop comes back at its next instruction.
        {"while true do pcall(function() while true do end end) end", 0, kInstructions},
        {"local n = 0\nwhile true do n = n + 1; pcall(string.rep, 'x', 1e9) end", 0, kMemory},
    };
    for (auto const& c : cases) {
        mStep = c.step;
        std::string const error = Run(c.text);
        EXPECT_EQ(0u, error.find("content.lua")) << c.text << "\n" << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n" << error;
        // The state goes on: the next call runs, with its memory given back.
        mStep = 0;
        lua_gc(L, LUA_GCCOLLECT, 0);
        EXPECT_LT(mBudget->GetBytes(), size_t(256) << 10) << c.text;
        EXPECT_EQ("", Run("local s = string.rep('x', 1e5) for i = 1, 20000 do end")) << c.text;
    }
}

TEST_F(LuaBudgetTest, EachCallAndEachResumeHasTheWholeBudget) {
    // 30,000 instructions or so a call, and a millisecond a look at the clock: a budget for the
    // state's lifetime would run out on the fourth call.
    mStep = 1;
    ASSERT_EQ("", Run("function Work() local n = 0 for i = 1, 10000 do n = n + i end return n end"));
    for (int i = 0; i < 5; ++i) {
        lua_getglobal(L, "Work");
        ASSERT_EQ(0, TLuaBudget::PCall(L, 0, 1, 0)) << i << ": " << lua_tostring(L, -1);
        lua_pop(L, 1);
    }

    lua_State* co = lua_newthread(L);
    ASSERT_EQ("", Run("function Steps() while true do Work() coroutine.yield() end end"));
    lua_getglobal(co, "Steps");
    for (int i = 0; i < 5; ++i) ASSERT_EQ(LUA_YIELD, TLuaBudget::Resume(co, 0)) << i;

    // A call into the state from inside a call (a native calling back) has a budget of its own,
    // and its time is not counted against the call that made it.
    lua_pushcfunction(L, [](lua_State* S) {
        lua_getglobal(S, "Work");
        if (TLuaBudget::PCall(S, 0, 1, 0) != 0) return lua_error(S);
        return 1;
    });
    lua_setglobal(L, "Native");
    EXPECT_EQ("", Run("for i = 1, 3 do Native() end"));
}

TEST_F(LuaBudgetTest, ARunawayCoroutineStopsAndIsDead) {
    lua_State* co = lua_newthread(L);
    ASSERT_EQ("", Run("function Forever() coroutine.yield() while true do end end", "=scene.lua"));
    lua_getglobal(co, "Forever");
    ASSERT_EQ(LUA_YIELD, TLuaBudget::Resume(co, 0));
    ASSERT_EQ(LUA_ERRRUN, TLuaBudget::Resume(co, 0));
    EXPECT_STREQ("scene.lua:1: script stopped: more than 100000 instructions in one call",
                 lua_tostring(co, -1));
    EXPECT_EQ(LUA_ERRRUN, lua_status(co));
}

TEST_F(LuaBudgetTest, StatesMadeOtherwiseHaveNoBudget) {
    EXPECT_EQ(mBudget.get(), TLuaBudget::Of(L));
    EXPECT_EQ(mBudget.get(), TLuaBudget::Of(lua_newthread(L)));
    lua_State* plain = luaL_newstate();
    EXPECT_EQ(nullptr, TLuaBudget::Of(plain));
    lua_close(plain);
}

}  // namespace
