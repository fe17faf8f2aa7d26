/*
 * Binds native functions and methods into a Lua state and calls them from script text, checking
 * how arguments, results, tables, functions and messages cross the border. Results come back
 * through Lua globals, and problems through the captured log. Much of it is about lifetime:
 * argument tables last until the script next runs, a stored function is the native side's own
 * copy, and messages made for Lua are destroyed by its garbage collector.
 */
#include "core/script/luabind.h"

#include <gtest/gtest.h>

#include <string>

#include "scripttest.h"

namespace {
// A native object with functions bound to Lua.
class TGadget {
public:
    str Describe(str name, int count, unsigned int mask, float scale, double ratio, bool on, TLuaTable* table,
                 long offset) {
        // The table is kept past the call on purpose, so a test can check how long it stays
        // usable. It is not owned here and must not be deleted.
        mTable = table;
        return str::getFormatted("%s %d %x %.2f %.3f %s %g %ld", name.c_str(), count, mask, scale, ratio,
                                 on ? "on" : "off", table->GetNumber("v", -1), offset);
    }
    void Store(TLuaFunction* function) {
        delete mKept;
        // The argument is copied because the gadget needs it after the call. The copy is owned by
        // mKept and freed by the next Store or by the destructor.
        mKept = new TLuaFunction(*function);
    }
    TLuaFunction* Kept() const { return mKept; }
    str Echo(str text) { return text; }
    int Truncate(double) const { return 0; }
    // A function that takes the lua_State itself is bound raw: it reads its own arguments and
    // returns how many results it pushed. The argument count is read before anything is pushed, so
    // it is not disturbed by the results.
    int Pair(lua_State* L) {
        lua_pushnumber(L, lua_gettop(L));
        lua_pushstring(L, "pair");
        return 2;
    }
    int Wait(lua_State* L) {
        ++mWaits;
        // The value of lua_yield has to be returned directly; that is how Lua 5.1 learns that the
        // coroutine is to be suspended.
        return lua_yield(L, 0);
    }
    ~TGadget() { delete mKept; }

    TLuaTable* mTable = nullptr;
    TLuaFunction* mKept = nullptr;
    int mWaits = 0;
};

int Twice(int n) {
    return 2 * n;
}
unsigned int AsUnsigned(unsigned int n) {
    return n;
}
int AsInt(int n) {
    return n;
}

// The message class belongs to the window system; the tests stand in with their own.
struct TTestMessage {
    int type;
    std::string name;
};
int gDestroyed = 0;
// Three functions give the binding a message's type, its name and a way to destroy it. TMessage is
// only a pointer type here, so each casts back to the TTestMessage that MakeMessage allocated.
TLuaMessageAccess const kAccess = {
    [](TMessage const* m) { return reinterpret_cast<TTestMessage const*>(m)->type; },
    [](TMessage const* m) { return str(reinterpret_cast<TTestMessage const*>(m)->name.c_str()); },
    [](TMessage* m) {
        ++gDestroyed;
        delete reinterpret_cast<TTestMessage*>(m);
    },
};
TMessage* gReceived = nullptr;
TMessage* MakeMessage(int type, str name) {
    return reinterpret_cast<TMessage*>(new TTestMessage{type, name.c_str()});
}
void Receive(TMessage* message) {
    gReceived = message;
}

// Members are destroyed in reverse order, so mGadget, with any Lua function it keeps, goes before
// mScript closes the state.
class LuaBindTest : public ScriptTest {
protected:
    lua_State* L() { return mScript.GetState(); }
    TScript mScript;
    TGadget mGadget;
};
}  // namespace

TEST_F(LuaBindTest, AClosureKeepsAllEightArguments) {
    LuaBindMethod(L(), "Describe", &mGadget, &TGadget::Describe);
    // Each argument also shows its conversion: 12.9 is cut to 12, -1 as unsigned prints as
    // ffffffff, the number 1 counts as true, and the table arrives with v = 3.
    mScript.DoLuaString("text = Describe('lamp', 12.9, -1, 0.5, 0.125, 1, {v = 3}, -40)");
    EXPECT_EQ("lamp 12 ffffffff 0.50 0.125 on 3 -40", Text(mScript, "text"));
    EXPECT_TRUE(mLog.empty());
}

TEST_F(LuaBindTest, ArgumentConversionsTable) {
    LuaBindMethod(L(), "Echo", &mGadget, &TGadget::Echo);
    LuaBindFunction(L(), "AsInt", &AsInt);
    LuaBindFunction(L(), "AsUnsigned", &AsUnsigned);
    struct Case {
        char const* expression;
        char const* result;
    };
    // For strings, only text and numbers carry over; nil, a missing argument, a table or a boolean
    // becomes empty, and text ends at an embedded zero. For integers, fractions are cut towards
    // zero, text that is no number and NaN give 0, and values out of range stop at the type's
    // limit. None of this logs.
    Case const cases[] = {
        {"Echo(nil)", ""},
        {"Echo()", ""},
        {"Echo(7)", "7"},
        {"Echo({})", ""},
        {"Echo(true)", ""},
        {"Echo('a\\0b')", "a"},
        {"AsInt(12.9)", "12"},
        {"AsInt(-12.9)", "-12"},
        {"AsInt('33')", "33"},
        {"AsInt('x')", "0"},
        {"AsInt(0/0)", "0"},
        {"AsUnsigned(-1)", "4294967295"},
        {"AsInt(1e300)", "2147483647"},
        {"AsInt(-1e300)", "-2147483648"},
        {"AsUnsigned(1e300)", "4294967295"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.expression);
        mScript.DoLuaString(str("result = tostring(") + c.expression + ")");
        EXPECT_EQ(c.result, Text(mScript, "result"));
    }
    EXPECT_TRUE(mLog.empty());
}

TEST_F(LuaBindTest, FreeAndConstFunctionsAndTheRawForm) {
    LuaBindFunction(L(), "Twice", &Twice);
    LuaBindMethod(L(), "Truncate", &mGadget, &TGadget::Truncate);
    LuaBindMethod(L(), "Pair", &mGadget, &TGadget::Pair);
    mScript.DoLuaString("a = Twice(21); b = Truncate(5); c, d = Pair(1, 2, 3)");
    EXPECT_EQ(42, Number(mScript, "a"));
    EXPECT_EQ(0, Number(mScript, "b"));
    EXPECT_EQ(3, Number(mScript, "c"));
    EXPECT_EQ("pair", Text(mScript, "d"));
}

TEST_F(LuaBindTest, ANativeFunctionCanYieldTheCoroutine) {
    LuaBindMethod(L(), "Wait", &mGadget, &TGadget::Wait);
    // The returned function is started as a coroutine: it sets stage to 1 and stops inside Wait.
    // Animate resumes it after the call, stage becomes 2, and the coroutine is finished.
    mScript.DoLuaString("return function() stage = 1; Wait(); stage = 2 end");
    EXPECT_EQ(1, mGadget.mWaits);
    EXPECT_TRUE(mScript.CoroutineActive(0));
    mScript.Animate();
    EXPECT_EQ(2, Number(mScript, "stage"));
    EXPECT_FALSE(mScript.CoroutineActive(0));
}

TEST_F(LuaBindTest, ArgumentTablesAreDeletedAtTheNextFunctionRun) {
    LuaBindMethod(L(), "Describe", &mGadget, &TGadget::Describe);
    mScript.DoLuaString("Describe('t', 0, 0, 0, 0, false, {v = 1}, 0)");
    ASSERT_NE(nullptr, mGadget.mTable);
    // Still usable after the call, until the script runs again.
    EXPECT_DOUBLE_EQ(1, mGadget.mTable->GetNumber("v", 0));
    int anchors = 0;
    // Counts the registry entries whose key is a light userdata, which is how a live argument
    // table shows up. The key sits at -2 and the value at -1; popping only the value leaves the
    // key for the next lua_next.
    auto count = [this, &anchors] {
        anchors = 0;
        lua_pushnil(L());
        while (lua_next(L(), LUA_REGISTRYINDEX)) {
            if (lua_islightuserdata(L(), -2)) ++anchors;
            lua_pop(L(), 1);
        }
        return anchors;
    };
    int withTable = count();
    mScript.DoLuaString("x = 1");
    // Running any script text releases the table from the earlier call, so exactly one entry
    // disappears. mTable must not be used from here on.
    EXPECT_EQ(withTable - 1, count());
}

TEST_F(LuaBindTest, FunctionsRoundTrip) {
    LuaBindMethod(L(), "Store", &mGadget, &TGadget::Store);
    LuaBindMethod(L(), "Kept", &mGadget, &TGadget::Kept);
    mScript.DoLuaString("local base = 100; Store(function(a, b) return base + a * b end)");
    ASSERT_NE(nullptr, mGadget.mKept);
    EXPECT_EQ(LUA_TFUNCTION, mGadget.mKept->GetType());

    // Native code calls the kept function...
    mGadget.mKept->Push();
    lua_pushnumber(L(), 6);
    lua_pushnumber(L(), 7);
    // Two arguments and one result: 100 + 6 * 7 = 142. The local base is still reachable, so the
    // copy kept the closure and not just its code. The result stays on the stack until it is
    // popped.
    ASSERT_EQ(0, mScript.RunFunction(2, 1));
    EXPECT_EQ(142, lua_tonumber(L(), -1));
    lua_pop(L(), 1);
    // ...and hands it back to Lua, where it is the same function.
    mScript.DoLuaString("same = Kept()(1, 1)");
    EXPECT_EQ(101, Number(mScript, "same"));
    EXPECT_TRUE(mLog.empty());
}

TEST_F(LuaBindTest, MessagesRoundTripAndLuaOwnsThem) {
    SetLuaMessageAccess(&kAccess);
    gDestroyed = 0;
    gReceived = nullptr;
    LuaBindFunction(L(), "Make", &MakeMessage);
    LuaBindFunction(L(), "Receive", &Receive);
    // Only type and name are readable on a message; another field gives nil and no error.
    mScript.DoLuaString("m = Make(1003, 'ButtonOk'); t = m.type; n = m.name; other = tostring(m.other)");
    EXPECT_EQ(1003, Number(mScript, "t"));
    EXPECT_EQ("ButtonOk", Text(mScript, "n"));
    EXPECT_EQ("nil", Text(mScript, "other"));

    // Passing a message to native code lends the pointer: Lua remains the owner, and the message
    // lives as long as m refers to it.
    mScript.DoLuaString("Receive(m)");
    ASSERT_NE(nullptr, gReceived);
    EXPECT_EQ(1003, reinterpret_cast<TTestMessage*>(gReceived)->type);
    mScript.DoLuaString("Receive(nil)");
    EXPECT_EQ(nullptr, gReceived);
    EXPECT_TRUE(mLog.empty());

    // Userdata of another kind is refused, not taken for a message.
    mScript.DoLuaString("Receive(newproxy(true))");
    EXPECT_EQ(nullptr, gReceived);
    EXPECT_EQ((std::vector<std::string>{"Lua value of type userdata given where a message was expected"}),
              mLog);

    // Nothing was destroyed while m held the message. Dropping m and collecting destroys it
    // exactly once, and a message never stored in a variable is collected the same way.
    EXPECT_EQ(0, gDestroyed);
    mScript.DoLuaString("m = nil; collectgarbage('collect')");
    EXPECT_EQ(1, gDestroyed);
    mScript.DoLuaString("Make(0, 'dropped'); collectgarbage('collect')");
    EXPECT_EQ(2, gDestroyed);
    SetLuaMessageAccess(nullptr);
}
