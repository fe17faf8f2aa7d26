// The binder every owner's Lua globals go through: closures that go inert with their owner,
// logging once, and a release that takes back only the owner's own closures.
#include "base/luaglobalbinder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/luaglobals.h"
#include "core/base/debug.h"
#include "core/script/luaapi.h"

namespace {

struct TCounter {
    int calls = 0;
    int Add(int n) { return calls += n; }
    str Name() const { return "counter"; }
};

int gFreeCalls = 0;
int FreeCount() {
    return ++gFreeCalls;
}

class LuaGlobalBinderTest : public ::testing::Test {
protected:
    void SetUp() override {
        L = luaL_newstate();
        luaL_openlibs(L);
        SetDbgSink([this](char const* line) { mLog.push_back(line); });
    }
    void TearDown() override {
        SetDbgSink(nullptr);
        lua_close(L);
    }

    void Run(char const* text) { ASSERT_EQ(0, luaL_dostring(L, text)) << lua_tostring(L, -1); }
    std::string Global(char const* name) {
        lua_getglobal(L, name);
        std::string text = luaL_typename(L, -1);
        if (!lua_isnil(L, -1)) text += std::string(":") + (lua_tostring(L, -1) ? lua_tostring(L, -1) : "");
        lua_pop(L, 1);
        return text;
    }
    size_t LogLines(std::string const& part) const {
        size_t n = 0;
        for (std::string const& line : mLog) n += line.find(part) != std::string::npos;
        return n;
    }

    lua_State* L = nullptr;
    std::vector<std::string> mLog;
};

TEST_F(LuaGlobalBinderTest, ClosuresCallTheirOwnerThenGoInertLoggingOnce) {
    TCounter counter;
    gFreeCalls = 0;
    auto liveness = std::make_shared<TLuaLiveness>();
    TLuaGlobalBinder bind(L, liveness, "the counter");
    bind.Method("Add", &counter, &TCounter::Add);
    bind.Method("Name", &counter, &TCounter::Name);
    bind.MethodWithoutResult("AddQuietly", &counter, &TCounter::Add);
    bind.Function("FreeCount", &FreeCount);

    Run("a = Add(2); b = select('#', AddQuietly(3)); c = Name(); d = FreeCount()");
    EXPECT_EQ(5, counter.calls);
    EXPECT_EQ("number:2", Global("a"));
    EXPECT_EQ("number:0", Global("b"));
    EXPECT_EQ("string:counter", Global("c"));
    EXPECT_EQ("number:1", Global("d"));

    // A closure a script kept is refused as well as the global; each closure logs once.
    Run("keptAdd = Add");
    liveness.reset();
    mLog.clear();
    Run("a = Add(2); a2 = keptAdd(2); a3 = Add(7); c = Name(); d = FreeCount()");
    Run("b = select('#', AddQuietly(3))");
    EXPECT_EQ(5, counter.calls);
    EXPECT_EQ(1, gFreeCalls);
    EXPECT_EQ("number:0", Global("a"));
    EXPECT_EQ("number:0", Global("a2"));
    EXPECT_EQ("string:", Global("c"));
    EXPECT_EQ("number:0", Global("d"));
    EXPECT_EQ("number:0", Global("b"));
    EXPECT_EQ(1u, LogLines("Lua: Add called after the counter was destroyed; ignored"));
    EXPECT_EQ(1u, LogLines("FreeCount called after the counter was destroyed"));
    EXPECT_EQ(4u, mLog.size());
}

TEST_F(LuaGlobalBinderTest, ReleaseTakesBackOnlyTheOwnersOwnClosures) {
    TCounter older, newer;
    auto first = std::make_unique<TLuaGlobals>("the first counter");
    TLuaGlobals second("the second counter");
    first->Binder(L).Method("Add", &older, &TCounter::Add);
    first->Binder(L).Method("Name", &older, &TCounter::Name);
    first->Binder(L).Method("Taken", &older, &TCounter::Add);
    second.Binder(L).Method("Add", &newer, &TCounter::Add);  // bound again by a newer owner
    Run("Taken = 'a script value'; kept = Name");
    EXPECT_TRUE(first->Owns(L, "Name"));
    EXPECT_FALSE(first->Owns(L, "Add"));
    EXPECT_TRUE(second.Owns(L, "Add"));

    first->Release(L);
    EXPECT_EQ("nil", Global("Name"));
    EXPECT_EQ("string:a script value", Global("Taken"));
    Run("a = Add(4)");
    EXPECT_EQ(4, newer.calls);
    EXPECT_EQ(0, older.calls);

    // The owner gone, the closure a script kept is refused with one log line, no crash.
    first.reset();
    Run("n = kept(); n = kept()");
    EXPECT_EQ("string:", Global("n"));
    EXPECT_EQ(1u, LogLines("Name called after the first counter was destroyed"));

    // A release without a state, or a second one, does nothing.
    second.Release(nullptr);
    EXPECT_TRUE(second.Owns(L, "Add"));
    second.Release(L);
    second.Release(L);
    EXPECT_EQ("nil", Global("Add"));
}

}  // namespace
