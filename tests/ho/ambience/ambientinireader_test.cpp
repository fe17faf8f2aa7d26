// The ambience file reader on byte strings: line ends with and without carriage returns, a
// last line without a line feed, empty items, headers without "]", lines before the first
// header, and the draws of ranges.
#include "ambience/ambientinireader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ambience/ambientelement.h"
#include "ambience/ambientstream.h"
#include "ambience/selementparam.h"
#include "ho/support/gamedriver.h"

namespace {

// "name: key=item|item; key=..." for every element, keys in order.
std::string Describe(TAmbientStream const& stream) {
    std::string out;
    for (auto const& element : stream.GetElements()) {
        out += std::string(element->GetName().c_str()) + ":";
        for (auto const& [key, param] : element->GetParams()) {
            out += std::string(" ") + key.c_str() + "=";
            // GetValue counts its items from 1, so the loop includes GetCount itself. A range item
            // would draw a new number on each call, so the table below keeps to plain numbers.
            for (int i = 1; i <= param.GetCount(); ++i) {
                if (i > 1) out += "|";
                // std::to_string writes six decimals and the cut keeps four characters: 0.5
                // becomes "0.500000" and then "0.50", while 10 becomes "10.0". Values that differ
                // only further right look equal here.
                out += std::to_string(param.GetValue(i)).substr(0, 4);
            }
        }
        out += ";";
    }
    return out;
}

struct TReadCase {
    char const* what;
    char const* text;
    char const* expected;  // nullptr: no ambience
};

TEST(AmbientINIReaderTest, ReadsSectionsAndLists) {
    // A repeated key replaces its list instead of adding to it: volume=1 followed by volume=0.2
    // leaves 0.20 alone. An empty item between commas still takes its place, as 0.
    TReadCase const cases[] = {
        {"CR LF", "[wind]\r\nvolume=0.5,0.8\r\npause=10\r\n", "wind: pause=10.0 volume=0.50|0.80;"},
        {"LF only keeps each line's last character", "[wind]\nvolume=0.5\npause=10\n",
         "wind: pause=10.0 volume=0.50;"},
        {"a last line without a line feed", "[wind]\r\nvolume=0.5", "wind: volume=0.50;"},
        {"empty items count", "[a]\nvolume=0.5,,0.8\n", "a: volume=0.50|0.00|0.80;"},
        {"a header without ]", "[birds\nfade=1\n", "birds: fade=1.00;"},
        {"two sections, a key twice, unknown lines", "[a]\nvolume=1\nrubbish\nvolume=0.2\n[b]\nloop=1\n",
         "a: volume=0.20;b: loop=1.00;"},
        {"the first key of the list found wins", "[a]\ndelay_volume=3\n", "a: volume=3.00;"},
        {"a line before the first header is skipped", "volume=1\n[a]\npause=2\n", "a: pause=2.00;"},
        {"no section", "volume=1\n", nullptr},
        {"an empty file", "", nullptr},
        {"a header alone", "[only]", "only:;"},
    };
    TGameDriver game;
    game.RunEngine([&](TGameDriver&) {
        for (TReadCase const& c : cases) {
            SCOPED_TRACE(c.what);
            TAmbientINIReader reader;
            std::unique_ptr<TAmbientStream> stream = reader.Parse(c.text, "forest", "test");
            if (!c.expected) {
                EXPECT_EQ(nullptr, stream);
                continue;
            }
            // ASSERT_NE returns from the lambda, so a missing ambience ends the whole table
            // instead of being dereferenced below.
            ASSERT_NE(nullptr, stream);
            EXPECT_EQ(str("forest"), stream->GetName());
            EXPECT_EQ(c.expected, Describe(*stream));
        }
    });
    // Every case parses under the name "test", so this line may come from either case that puts
    // volume first.
    EXPECT_NE(std::string::npos,
              game.Log().find("Ambience \"test\", line 1: \"volume\" comes before the first section"));
}

TEST(AmbientINIReaderTest, RangesDrawOnTenths) {
    TGameDriver game;
    game.RunEngine([&](TGameDriver&) {
        sElementParam param;
        param.AddValue("3/3");
        // The ends may come in either order: 5/2 draws from 2.0 up to 4.9, and 5 itself is never
        // reached.
        param.AddValue("5/2");
        param.AddValue("7");
        EXPECT_FLOAT_EQ(3.0f, param.GetValue(1));
        EXPECT_FLOAT_EQ(7.0f, param.GetValue(3));
        EXPECT_FLOAT_EQ(0.0f, param.GetValue(4));
        std::vector<bool> seen(30, false);
        for (int i = 0; i < 2000; ++i) {
            float const v = param.GetValue(2);
            ASSERT_GE(v, 2.0f);
            ASSERT_LT(v, 5.0f);
            // Adding a half rounds to the nearest tenth, because 2.9f times ten may land just
            // under 29. A value such as 4.96 would give 50 and index 30, past the end of seen, so
            // the ASSERT_NEAR has to come before the write.
            int const tenths = static_cast<int>(v * 10.0f + 0.5f);
            ASSERT_NEAR(tenths / 10.0f, v, 1e-4);
            seen[tenths - 20] = true;
        }
        // With even draws over 30 values, 2000 tries practically never miss either end.
        EXPECT_TRUE(seen[0]);   // 2.0
        EXPECT_TRUE(seen[29]);  // 4.9
        // Every item can be drawn; a list of one always gives it.
        sElementParam one;
        one.AddValue("0.5");
        EXPECT_FLOAT_EQ(0.5f, one.GetRandomValue());
        EXPECT_FLOAT_EQ(0.0f, sElementParam().GetRandomValue());
    });
}

}  // namespace
