/*
 * Reads Lua values through TLuaTable handles and checks what comes back for fields that are
 * present, missing, of another type or failing. A handle takes its value from the top of the stack
 * and anchors it in the registry, so the value lives as long as a handle does and the stack ends
 * at its old height. Handles, sub-tables and values from a walk are heap objects that the tests
 * delete while mScript, which owns the Lua state, still exists.
 */
#include "core/script/luatable.h"

#include <gtest/gtest.h>

#include <set>

#include "scripttest.h"

namespace {
// Holds the script whose state the handles use; whoever calls Make deletes the handle it returns.
class LuaTableTest : public ScriptTest {
protected:
    // A handle on the value of a Lua expression.
    TLuaTable* Make(char const* expression) {
        mScript.DoLuaString(str("return ") + expression, -1, 1);
        return new TLuaTable(mScript.GetState());
    }
    lua_State* L() { return mScript.GetState(); }
    // The registry entries keyed by a handle's address.
    int CountAnchors() {
        int count = 0;
        // A nil key starts lua_next; each round pops the value but keeps the key for the next
        // step, and the last call pops that key, so the stack ends level.
        lua_pushnil(L());
        while (lua_next(L(), LUA_REGISTRYINDEX)) {
            // Other code may key the registry by light userdata too, so callers compare two counts
            // rather than rely on one.
            if (lua_islightuserdata(L(), -2)) ++count;
            lua_pop(L(), 1);
        }
        return count;
    }

    TScript mScript;
};
}  // namespace

TEST_F(LuaTableTest, TypedReadsTable) {
    struct Case {
        char const* table;
        double number;     // GetNumber("x", 5)
        char const* text;  // GetString("x", "d")
        bool flag;         // GetBoolean("x", true)
    };
    // The defaults 5, "d" and true stand in for a missing field only. A field of another type is
    // converted instead: {x = true} reads as 0 and "", not as 5 and "d". The number 0 is true as a
    // boolean, as in Lua.
    Case const cases[] = {
        {"{x = '12'}", 12, "12", true}, {"{x = true}", 0, "", true}, {"{x = false}", 0, "", false},
        {"{x = 0}", 0, "0", true},      {"{x = 7}", 7, "7", true},   {"{x = {}}", 0, "", true},
        {"{}", 5, "d", true},           {"42", 5, "d", true},  // not a table: every field is missing
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.table);
        TLuaTable* t = Make(c.table);
        int height = lua_gettop(L());
        EXPECT_DOUBLE_EQ(c.number, t->GetNumber("x", 5));
        EXPECT_STREQ(c.text, t->GetString("x", "d").c_str());
        EXPECT_EQ(c.flag, t->GetBoolean("x", true));
        EXPECT_EQ(height, lua_gettop(L()));
        delete t;
    }
    EXPECT_TRUE(mLog.empty());
}

TEST_F(LuaTableTest, ReadsByIndexAndSubTables) {
    TLuaTable* t = Make("{10, 'twenty', {inner = 3}, n = 'x'}");
    EXPECT_DOUBLE_EQ(10, t->GetNumber(1.0, -1));
    EXPECT_STREQ("twenty", t->GetString(2.0, "").c_str());
    EXPECT_DOUBLE_EQ(-1, t->GetNumber(9.0, -1));
    // PushValue leaves a value on the stack only when it returns true, so one pop balances this
    // call and the failing one below.
    EXPECT_TRUE(t->PushValue(1.0));
    lua_pop(L(), 1);
    EXPECT_FALSE(t->PushValue("missing"));
    EXPECT_EQ(0, lua_gettop(L()));

    TLuaTable* inner = t->GetTable(3.0);
    ASSERT_NE(nullptr, inner);
    EXPECT_DOUBLE_EQ(3, inner->GetNumber("inner", 0));
    // An entry that exists but is no table (10 here, 'x' under "n") gives null just like a missing
    // one.
    EXPECT_EQ(nullptr, t->GetTable(1.0));
    EXPECT_EQ(nullptr, t->GetTable("n"));
    EXPECT_EQ(nullptr, t->GetTable("missing"));
    delete inner;
    delete t;
}

TEST_F(LuaTableTest, GetColor) {
    TColor white(1, 1, 1, 0.75f);
    TLuaTable* t = Make("{{1, 0, 0}, 5, {0.25, 0.5, 0.75, 1}}");
    // {1, 0, 0} has no fourth component, so only the alpha comes from the default; the entry 5 is
    // no table and gives the whole default.
    TColor red = t->GetColor(1, white);
    EXPECT_FLOAT_EQ(1, red.r);
    EXPECT_FLOAT_EQ(0, red.g);
    EXPECT_FLOAT_EQ(0, red.b);
    EXPECT_FLOAT_EQ(0.75f, red.a);  // the default's alpha
    TColor fallback = t->GetColor(2, white);
    EXPECT_FLOAT_EQ(1, fallback.r);
    EXPECT_FLOAT_EQ(0.75f, fallback.a);
    TColor full = t->GetColor(3, white);
    EXPECT_FLOAT_EQ(0.25f, full.r);
    EXPECT_FLOAT_EQ(1, full.a);
    EXPECT_EQ(0, lua_gettop(L()));
    delete t;
}

TEST_F(LuaTableTest, GetNextWalksEveryPairAndReleasesTheKeys) {
    TLuaTable* t = Make("{a = 1, b = 2}");
    TLuaObjectWrapper* key = nullptr;
    // Lua does not promise an order for the pairs, so they are compared as a set.
    std::set<std::string> seen;
    // A null key starts the walk. Each step replaces the key object, and the end sets it back to
    // null; the value belongs to the caller, who deletes it each round.
    while (TLuaObjectWrapper* value = t->GetNext(&key)) {
        ASSERT_NE(nullptr, key);
        seen.insert(std::string(key->AsString().c_str()) + "=" + value->AsString().c_str());
        delete value;
    }
    EXPECT_EQ(nullptr, key);
    EXPECT_EQ((std::set<std::string>{"a=1", "b=2"}), seen);
    EXPECT_EQ(0, lua_gettop(L()));
    delete t;

    TLuaTable* empty = Make("{}");
    // The key is null again after the finished walk, so the same variable can start another one.
    EXPECT_EQ(nullptr, empty->GetNext(&key));
    delete empty;

    // A key that left the table ends the walk with a log line instead of ending the program.
    TLuaTable* changing = Make("{a = 1}");
    delete changing->GetNext(&key);
    // The key from the first step is swapped for "gone", which the table never had, so lua_next
    // raises an error at the following step.
    delete key;
    lua_pushstring(L(), "gone");
    key = new TLuaObjectWrapper(L());
    EXPECT_EQ(nullptr, changing->GetNext(&key));
    // The failing step has released the key as well, so nothing is left to delete here.
    EXPECT_EQ(nullptr, key);
    ASSERT_EQ(1u, mLog.size());
    EXPECT_EQ("Lua error: invalid key to 'next'", mLog[0]);
    EXPECT_EQ(0, lua_gettop(L()));
    delete changing;
}

TEST_F(LuaTableTest, AHandleKeepsItsValueAliveAndOnlyThat) {
    // The handle is the only reference: the table survives collections while it lives.
    TLuaTable* t = Make("setmetatable({}, {__gc = true})");
    lua_gc(L(), LUA_GCCOLLECT, 0);
    EXPECT_TRUE(t->IsTable());
    // The copy needs an anchor of its own: with one shared between both handles, deleting t would
    // free the table under the copy.
    TLuaTable copy(*t);
    delete t;
    lua_gc(L(), LUA_GCCOLLECT, 0);
    EXPECT_TRUE(copy.IsTable());  // the second handle still holds it

    // A table the script still holds survives the handle's end.
    mScript.DoLuaString("kept = {v = 9}");
    lua_getglobal(L(), "kept");
    auto* handle = new TLuaTable(L());
    delete handle;
    lua_gc(L(), LUA_GCCOLLECT, 0);
    mScript.DoLuaString("v = kept.v");
    EXPECT_EQ(9, Number(mScript, "v"));

    // Destroying a handle drops its registry entry.
    int before = CountAnchors();
    mScript.DoLuaString("return {}", -1, 1);
    auto* dropped = new TLuaTable(L());
    // One handle adds exactly one entry, and its destruction takes that entry away again.
    EXPECT_EQ(before + 1, CountAnchors());
    delete dropped;
    EXPECT_EQ(before, CountAnchors());
}

TEST_F(LuaTableTest, HandlesMadeInsideACoroutineLiveOnTheMainState) {
    TLuaTable* made = nullptr;
    // A lambda without captures is needed for a lua_CFunction, so the address of made travels as
    // an upvalue.
    lua_pushlightuserdata(L(), &made);
    lua_pushcclosure(
        L(),
        [](lua_State* co) {
            auto** out = static_cast<TLuaTable**>(lua_touserdata(co, lua_upvalueindex(1)));
            // The handle takes the top of the stack, so it gets a duplicate of the argument.
            lua_pushvalue(co, 1);
            *out = new TLuaTable(co);
            return 0;
        },
        1);
    lua_setglobal(L(), "Keep");
    mScript.DoLuaString("return function() Keep({n = 4}); coroutine.yield() end");
    ASSERT_NE(nullptr, made);
    // Keep runs on the coroutine's state, but the handle must hold the main one: the coroutine's
    // thread can be collected while the handle lives on.
    EXPECT_EQ(L(), made->GetState());
    // The coroutine ends and its thread goes; the handle still reads its table.
    mScript.Animate();
    lua_gc(L(), LUA_GCCOLLECT, 0);
    EXPECT_DOUBLE_EQ(4, made->GetNumber("n", 0));
    delete made;
}

TEST_F(LuaTableTest, ReadsGoThroughMetatablesAndSurviveAFailingIndex) {
    TLuaTable* inherited = Make("setmetatable({}, {__index = {x = 3}})");
    EXPECT_DOUBLE_EQ(3, inherited->GetNumber("x", 0));
    // Level 0 keeps the position out of the message, so the log line can be compared exactly.
    TLuaTable* broken = Make("setmetatable({}, {__index = function() error('bad field', 0) end})");
    // The error raised by __index is caught inside the read, which logs it and returns the
    // default.
    EXPECT_DOUBLE_EQ(5, broken->GetNumber("x", 5));
    EXPECT_EQ((std::vector<std::string>{"Lua error: bad field"}), mLog);
    EXPECT_EQ(0, lua_gettop(L()));
    delete inherited;
    delete broken;
}
