/*
 * Checks where a window style finds a value and how Lua values turn into C++ ones. A key is looked
 * up in the window's own table, then in the global default style and along that style's parents,
 * and last comes the default passed by the caller. SetUp builds the tables from Lua source, and
 * Use wraps one of them as the style under test. Tests replace the global default style after the
 * style object exists, so lookups must read it afresh. Debug output is collected and compared,
 * since some conversions report a problem as well as returning a value.
 */
#include "core/window/windowstyle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/debug.h"
#include "core/script/luaobjectwrapper.h"
#include "core/script/luatable.h"
#include "core/script/script.h"

namespace {
class WindowStyleTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDbgSink([this](char const* line) { mLog.push_back(line); });
        mScript.DoLuaString(
            "grandparent = {font = 'serif', size = 20, fit = true}\n"
            "parentStyle = {parent = grandparent, size = 16}\n"
            "gCurrentDefaultStyle = {parent = parentStyle, color = {1, 0.5}, fit = true}\n"
            "ownParent = {only = 'here'}\n"
            "window = {parent = ownParent, name = 'ok', fit = false, w = 12.9, h = -12.9, flag = 1,\n"
            "          word = 'true', nan = 0/0, list = {}, click = function() end}\n");
        Use("window");
    }
    // The sink captures this fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override { SetDbgSink(nullptr); }

    // TLuaTable gets just the state, so the table to wrap must be the value pushed right before
    // it. The style holds a pointer to that wrapper and is rebuilt together with it.
    void Use(char const* global) {
        lua_getglobal(mScript.GetState(), global);
        mTable = std::make_unique<TLuaTable>(mScript.GetState());
        mStyle = std::make_unique<TWindowStyle>(mTable.get());
    }

    // Members are destroyed in reverse order, so the style goes before its table, and the table
    // before the Lua state.
    TScript mScript;
    std::unique_ptr<TLuaTable> mTable;
    std::unique_ptr<TWindowStyle> mStyle;
    std::vector<std::string> mLog;
};
}  // namespace

TEST_F(WindowStyleTest, LookUpChain) {
    // Lookups must leave the Lua stack as they found it, whether the key is found or not; the
    // height is compared again at the end.
    int height = lua_gettop(mScript.GetState());
    EXPECT_STREQ("ok", mStyle->GetString("name", "d").c_str());     // own table
    EXPECT_FALSE(mStyle->GetBool("fit", true));                     // false is found, not skipped
    // The nearer parent wins: 16 from parentStyle hides the 20 in grandparent.
    EXPECT_EQ(16, mStyle->GetInt("size", 0));                       // default style's parent
    EXPECT_STREQ("serif", mStyle->GetString("font", "d").c_str());  // its parent's parent
    EXPECT_STREQ("d", mStyle->GetString("only", "d").c_str());      // own "parent" is not followed
    EXPECT_DOUBLE_EQ(7.5, mStyle->GetNumber("missing", 7.5));
    TColor color = mStyle->GetColor("color", TColor(9, 9, 9, 9));  // the default style itself
    EXPECT_FLOAT_EQ(1, color.r);
    EXPECT_FLOAT_EQ(0.5f, color.g);
    // The colour table has two components. The missing alpha becomes 0 and is not taken from the
    // caller's default of 9.
    EXPECT_FLOAT_EQ(0, color.a);
    EXPECT_FLOAT_EQ(9, mStyle->GetColor("nocolor", TColor(9, 9, 9, 9)).r);
    EXPECT_EQ(height, lua_gettop(mScript.GetState()));
    EXPECT_TRUE(mLog.empty());
}

TEST_F(WindowStyleTest, ConversionsTable) {
    // Fractions are cut towards zero: 12.9 gives 12 and -12.9 gives -12, not -13.
    EXPECT_EQ(12, mStyle->GetInt("w", 0));
    EXPECT_EQ(-12, mStyle->GetInt("h", 0));
    EXPECT_TRUE(mStyle->GetBool("flag", false));
    EXPECT_TRUE(mStyle->GetBool("nan", false));
    // The key exists, so the caller's default of 5 is not used; a string that is no number
    // converts to 0.
    EXPECT_DOUBLE_EQ(0, mStyle->GetNumber("name", 5));  // not numeric
    EXPECT_TRUE(mLog.empty());

    // Unsupported types give false rather than the default of true, and each one logs a line.
    EXPECT_FALSE(mStyle->GetBool("word", true));
    EXPECT_FALSE(mStyle->GetBool("list", true));
    EXPECT_EQ((std::vector<std::string>{
                  "PopBool used on lua string true",
                  "PopBool used on a type that isn't a number, a boolean, or nil. (type: 5)"}),
              mLog);
}

TEST_F(WindowStyleTest, FunctionsAndTablesOfAnyKind) {
    TLuaFunction* click = mStyle->GetFunction("click");
    ASSERT_NE(nullptr, click);
    EXPECT_EQ(LUA_TFUNCTION, click->GetType());
    TLuaFunction* notAFunction = mStyle->GetFunction("name");  // any value is accepted
    ASSERT_NE(nullptr, notAFunction);
    EXPECT_STREQ("ok", notAFunction->AsString().c_str());
    EXPECT_EQ(nullptr, mStyle->GetFunction("missing"));
    TLuaTable* list = mStyle->GetTable("list");
    ASSERT_NE(nullptr, list);
    EXPECT_TRUE(list->IsTable());
    EXPECT_EQ(nullptr, mStyle->GetTable("missing"));
    // The getters return new wrappers that belong to the caller.
    delete click;
    delete notAFunction;
    delete list;
}

TEST_F(WindowStyleTest, WithoutADefaultStyleAMissingKeyGivesTheDefault) {
    mScript.DoLuaString("gCurrentDefaultStyle = 'not a table'");
    EXPECT_EQ(3, mStyle->GetInt("size", 3));
    mScript.DoLuaString("gCurrentDefaultStyle = nil");
    EXPECT_EQ(3, mStyle->GetInt("size", 3));
    EXPECT_STREQ("ok", mStyle->GetString("name", "d").c_str());
}

TEST_F(WindowStyleTest, AParentLoopEndsTheSearch) {
    mScript.DoLuaString("loop = {}; loop.parent = loop; gCurrentDefaultStyle = loop");
    EXPECT_EQ(4, mStyle->GetInt("size", 4));
    // One line for the whole search: the loop is reported once, and then the default is returned.
    ASSERT_EQ(1u, mLog.size());
    EXPECT_EQ("Window style: the parent chain looking up size does not end", mLog[0]);
}

TEST_F(WindowStyleTest, MetatablesApplyAndAFailingIndexGivesTheDefault) {
    mScript.DoLuaString(
        "gCurrentDefaultStyle = setmetatable({}, {__index = function(t, k) return k .. '!' end})\n"
        "broken = setmetatable({}, {__index = function(t, k) error('no ' .. k, 0) end})");
    EXPECT_STREQ("font!", mStyle->GetString("font", "d").c_str());
    Use("broken");
    // Removes the style whose __index answers any key, so the failing table is the sole source
    // left for "size".
    mScript.DoLuaString("gCurrentDefaultStyle = nil");
    EXPECT_EQ(6, mStyle->GetInt("size", 6));
    // The Lua error was raised with level 0, which adds no source position, so the text matches
    // exactly.
    EXPECT_EQ((std::vector<std::string>{"Lua error: no size"}), mLog);
}
