// Numbers from scripts made safe for native code: NaN, the infinities and values beyond a range
// never reach an integer conversion, and a replaced value is logged with its name.
#include "core/script/luaclamp.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "scripttest.h"

namespace {

// Adds a script to the shared fixture, whose Lua state evaluates the table expressions; the logged
// lines are collected in the inherited mLog.
class LuaClampTest : public ScriptTest {
protected:
    std::unique_ptr<TLuaTable> Make(char const* expression) {
        // The added "return " leaves the expression's value on the stack, where the handle picks
        // it up; -1 runs the whole text and 1 keeps a single result.
        mScript.DoLuaString(str("return ") + expression, -1, 1);
        return std::make_unique<TLuaTable>(mScript.GetState());
    }
    TScript mScript;
};

TEST(LuaClampedToType, NaNGivesZeroAndTheEndsOfTheRangeHold) {
    double const inf = std::numeric_limits<double>::infinity();
    // NaN compares false with both ends of a range, so comparisons alone would let it through to
    // the cast.
    EXPECT_EQ(0, ClampedToType<int>(std::nan("")));
    EXPECT_EQ(INT_MAX, ClampedToType<int>(inf));
    EXPECT_EQ(INT_MIN, ClampedToType<int>(-inf));
    // 1e10 is above 2147483647, and in C++ casting it straight to int is undefined behaviour.
    EXPECT_EQ(INT_MAX, ClampedToType<int>(1e10));
    EXPECT_EQ(INT_MIN, ClampedToType<int>(-1e10));
    EXPECT_EQ(-7, ClampedToType<int>(-7.9));  // toward zero
    // A negative value stops at 0 instead of wrapping round to a huge unsigned number.
    EXPECT_EQ(0u, ClampedToType<unsigned>(-3.0));
    EXPECT_EQ(std::numeric_limits<float>::max(), ClampedToType<float>(1e300));
    EXPECT_EQ(2.5f, ClampedToType<float>(2.5));
}

// Each row is read three times with different defaults (7, 3 and 1.5). An infinity from a table
// counts as meaningless and gives the default, while ClampedToType alone takes it to the end of
// the range.
TEST_F(LuaClampTest, TableFieldsKeepTheirDefaultsForWhatHasNoMeaningAndClampTheRest) {
    struct Case {
        char const* table;
        int layer;    // LuaTableNumber<int>("n", 7), the int's whole range
        int count;    // LuaTableNumber<int>("n", 3) within 0..200
        float x;      // LuaTableNumber<float>("n", 1.5)
        // One line from the three reads is enough: for -5 only the read within 0..200 writes one.
        bool logged;  // a line names the field
    };
    float const floatMax = std::numeric_limits<float>::max();
    Case const cases[] = {
        {"{}", 7, 3, 1.5f, false},
        {"{n = 12.9}", 12, 12, 12.9f, false},
        {"{n = '40'}", 40, 40, 40.0f, false},
        {"{n = -5}", -5, 0, -5.0f, true},  // only the count's range refuses it
        {"{n = 1e10}", INT_MAX, 200, 1e10f, true},
        {"{n = -1e10}", INT_MIN, 0, -1e10f, true},
        {"{n = 1e300}", INT_MAX, 200, floatMax, true},
        {"{n = 0/0}", 7, 3, 1.5f, true},
        {"{n = 1/0}", 7, 3, 1.5f, true},
        {"{n = -1/0}", 7, 3, 1.5f, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.table);
        std::unique_ptr<TLuaTable> t = Make(c.table);
        // Taken after Make, so the comparison below covers the three reads alone.
        int const height = lua_gettop(mScript.GetState());
        mLog.clear();
        EXPECT_EQ(c.layer, LuaTableNumber<int>(*t, "n", 7, "Test"));
        EXPECT_EQ(c.count, LuaTableNumber<int>(*t, "n", 3, "Test", 0, 200));
        EXPECT_FLOAT_EQ(c.x, LuaTableNumber<float>(*t, "n", 1.5f, "Test"));
        EXPECT_EQ(height, lua_gettop(mScript.GetState()));
        EXPECT_EQ(c.logged, !mLog.empty());
        for (std::string const& line : mLog)
            EXPECT_NE(std::string::npos, line.find("Test: \"n\" = ")) << line;
    }
}

// The logged value and its replacement print in full, so that neighbours can be told apart.
TEST_F(LuaClampTest, TheLogLineTellsTheValueFromItsReplacement) {
    double const inf = std::numeric_limits<double>::infinity();
    // This bound lies well below the largest unsigned int, so the limits passed in decide here,
    // not the type's own.
    unsigned int const longestWait = 2147483647u;
    struct Case {
        double value;
        char const* line;
    } const cases[] = {
        {2147483648.0, "WaitForMessage: \"delay\" = 2147483648 is out of range; 2147483647 is used"},
        {2147483647.5, "WaitForMessage: \"delay\" = 2147483647.5 is out of range; 2147483647 is used"},
        {1e300, "WaitForMessage: \"delay\" = 1e+300 is out of range; 2147483647 is used"},
        {inf, "WaitForMessage: \"delay\" = inf is out of range; 2147483647 is used"},
        {-0.25, "WaitForMessage: \"delay\" = -0.25 is out of range; 0 is used"},
    };
    for (Case const& c : cases) {
        mLog.clear();
        // The value is compared before its fraction is cut: 2147483647.5 and -0.25 would truncate
        // to 2147483647 and 0, both allowed, yet each is reported.
        LuaClampedNumber<unsigned int>(c.value, longestWait, "WaitForMessage", "delay", 0u, longestWait);
        EXPECT_EQ(std::vector<std::string>{c.line}, mLog);
    }
    mLog.clear();
    // The double 3.4028235e38 is just above the largest float, 3.4028234663852886e38; with fewer
    // digits the line would show the same number twice.
    EXPECT_EQ(std::numeric_limits<float>::max(), LuaClampedNumber<float>(3.4028235e38, 0.0f, "Test", "x"));
    EXPECT_EQ(
        std::vector<std::string>{
            "Test: \"x\" = 3.4028235e+38 is out of range; 3.4028234663852886e+38 is used"},
        mLog);
}

}  // namespace
