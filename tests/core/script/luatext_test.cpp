// Lua text composed from values: every literal LuaQuoted writes reads back in Lua as exactly
// the bytes given, ordinary names stay as they are, and LuaNumber writes what "%.*f" writes
// in the C locale, whatever the program's locale.
#include "core/script/luatext.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "core/script/luaapi.h"

namespace {

// What Lua makes of "return <expression>": the bytes of a string, or a number.
class LuaReader {
public:
    LuaReader() : L(luaL_newstate()) {}
    ~LuaReader() { lua_close(L); }
    LuaReader(LuaReader const&) = delete;
    LuaReader& operator=(LuaReader const&) = delete;

    bool Evaluate(str const& expression) {
        lua_settop(L, 0);
        std::string const chunk = std::string("return ") + expression.c_str();
        return luaL_loadbuffer(L, chunk.data(), chunk.size(), "text") == 0 && lua_pcall(L, 0, 1, 0) == 0;
    }
    std::string String() const {
        size_t size = 0;
        char const* bytes = lua_type(L, -1) == LUA_TSTRING ? lua_tolstring(L, -1, &size) : nullptr;
        return bytes ? std::string(bytes, size) : std::string("(not a string)");
    }
    double Number() const { return lua_type(L, -1) == LUA_TNUMBER ? lua_tonumber(L, -1) : -12345.0; }

private:
    lua_State* L;
};

std::string Printed(double value, int decimals) {
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

TEST(LuaTextTest, QuotedTextReadsBackAsTheSameBytes) {
    struct Case {
        std::string bytes;
        char quote;
        char const* literal;  // null: only the read-back is checked
    };
    Case const cases[] = {
        // Ordinary names stay as they are.
        {"candle", '\'', "'candle'"},
        {"card_1.png", '\'', "'card_1.png'"},
        {"zoom.drawer-2 left", '"', "\"zoom.drawer-2 left\""},
        {"", '\'', "''"},
        // Quotes, backslash, line breaks and NUL are escaped, three digits each, so a digit
        // that follows stays a digit.
        {"O'Brien", '\'', "'O\\039Brien'"},
        {"'1", '\'', "'\\0391'"},
        {"say \"hi\"", '"', "\"say \\034hi\\034\""},
        {"back\\slash", '\'', "'back\\092slash'"},
        {"two\nlines\r", '\'', "'two\\010lines\\013'"},
        {std::string("a\0b", 3), '\'', "'a\\000b'"},
        // UTF-8 text goes through as it is.
        {"Caf\xC3\xA9 \xE2\x98\x95", '\'', "'Caf\xC3\xA9 \xE2\x98\x95'"},
        // Text that would close the literal or start code.
        {"x'); os.exit(1); --", '\'', nullptr},
        {"]]..[[", '"', nullptr},
        {"\x01\x7f\xff", '\'', nullptr},
    };
    LuaReader lua;
    for (Case const& c : cases) {
        str const literal = LuaQuoted(c.bytes.data(), c.bytes.size(), c.quote);
        if (c.literal) {
            EXPECT_STREQ(c.literal, literal.c_str());
        }
        ASSERT_TRUE(lua.Evaluate(literal)) << literal.c_str();
        EXPECT_EQ(c.bytes, lua.String()) << literal.c_str();
    }
    // The engine's string type goes the same way; any other quote character gives '.
    EXPECT_STREQ("'O\\039Brien'", LuaQuoted(str("O'Brien"), '\'').c_str());
    EXPECT_STREQ("'x'", LuaQuoted(str("x"), '`').c_str());
}

TEST(LuaTextTest, NumbersAreWrittenAsPrintfWritesThemInTheCLocale) {
    struct Case {
        double value;
        int decimals;
        char const* text;
    };
    Case const cases[] = {
        {120, 2, "120.00"},
        {19.5, 2, "19.50"},
        {27.5f, 2, "27.50"},
        {0.1, 2, "0.10"},
        {2.675, 2, "2.67"},
        {-0.004, 2, "-0.00"},
        {-3, 0, "-3"},
        {1234567.125, 3, "1234567.125"},
        {1e20, 2, "100000000000000000000.00"},
    };
    LuaReader lua;
    for (Case const& c : cases) {
        str const text = LuaNumber(c.value, c.decimals);
        EXPECT_STREQ(c.text, text.c_str()) << c.value;
        EXPECT_EQ(Printed(c.value, c.decimals), text.c_str()) << c.value;
        ASSERT_TRUE(lua.Evaluate(text)) << text.c_str();
    }
    // The largest value has room.
    double const largest = std::numeric_limits<double>::max();
    EXPECT_EQ(Printed(largest, 2), LuaNumber(largest, 2).c_str());

    // A negative count: the shortest text that reads back as the same value.
    for (double value : {0.1, 1.0 / 3.0, 120.0, -2.5e-7, 6.02214076e23}) {
        str const text = LuaNumber(value, -1);
        ASSERT_TRUE(lua.Evaluate(text)) << text.c_str();
        EXPECT_EQ(value, lua.Number()) << text.c_str();
    }
    EXPECT_STREQ("120", LuaNumber(120, -1).c_str());

    // Values without a literal still make a number in Lua.
    ASSERT_TRUE(lua.Evaluate(LuaNumber(std::numeric_limits<double>::infinity(), 2)));
    EXPECT_TRUE(std::isinf(lua.Number()) && lua.Number() > 0);
    ASSERT_TRUE(lua.Evaluate(LuaNumber(-std::numeric_limits<double>::infinity(), 2)));
    EXPECT_TRUE(std::isinf(lua.Number()) && lua.Number() < 0);
    ASSERT_TRUE(lua.Evaluate(LuaNumber(std::numeric_limits<double>::quiet_NaN(), 2)));
    EXPECT_TRUE(std::isnan(lua.Number()));
}

namespace {

// A locale whose decimal point is a comma: an installed one, else one compiled from the
// system's locale sources into a folder of its own (when localedef and the sources are there).
class CommaLocale {
public:
    CommaLocale() : mPrevious(std::setlocale(LC_NUMERIC, nullptr)) {
        for (char const* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"}) {
            if (Use(name)) return;
        }
        char folder[] = "/tmp/velmora-locale-XXXXXX";
        if (!mkdtemp(folder)) return;
        mFolder = folder;
        std::string const command =
            "localedef -i de_DE -f UTF-8 '" + mFolder + "/de_DE.UTF-8' >/dev/null 2>&1";
        if (std::system(command.c_str()) == -1) return;
        setenv("LOCPATH", mFolder.c_str(), 1);
        Use("de_DE.UTF-8");
    }
    ~CommaLocale() {
        std::setlocale(LC_NUMERIC, mPrevious.c_str());
        if (mFolder.empty()) return;
        unsetenv("LOCPATH");
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    CommaLocale(CommaLocale const&) = delete;
    CommaLocale& operator=(CommaLocale const&) = delete;

    // The locale in force, or null when none could be had.
    char const* Name() const { return mName; }

private:
    bool Use(char const* name) {
        if (!std::setlocale(LC_NUMERIC, name) || std::string(std::localeconv()->decimal_point) != ",")
            return false;
        mName = name;
        return true;
    }

    std::string mPrevious;
    std::string mFolder;
    char const* mName = nullptr;
};

}  // namespace

TEST(LuaTextTest, NumbersKeepTheirPointUnderACommaDecimalLocale) {
    std::string text;
    std::string shortest;
    {
        CommaLocale comma;
        if (!comma.Name()) GTEST_SKIP() << "no locale with a decimal comma could be had";
        EXPECT_EQ("120,00", Printed(120, 2));  // what the C library writes under it
        text = LuaNumber(120, 2).c_str();
        shortest = LuaNumber(0.25, -1).c_str();
    }
    EXPECT_EQ("120.00", text);
    EXPECT_EQ("0.25", shortest);
}
