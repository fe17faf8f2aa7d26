// The texts of a movie's page: file URLs, the strings file and the page with its flashvars; and
// the loader movie the page embeds.
#include "core/movie/moviepage.h"

#include <gtest/gtest.h>

#include <string>

#include "core/movie/flashhostdata.h"
#include "core/movie/loadermovie.h"
#include "core/text/stringtable.h"

namespace {

// Builds one spreadsheet row of two string cells, label first and text second. Neither is escaped,
// so a case must not put markup characters such as < or & into them.
std::string Row(std::string const& label, std::string const& text) {
    return "<Row><Cell><Data ss:Type=\"String\">" + label + "</Data></Cell><Cell><Data ss:Type=\"String\">" +
           text + "</Data></Cell></Row>\n";
}

TEST(MoviePageTest, FileUrlsEscapeBlanksAndPlusSigns) {
    struct Case {
        char const* path;
        char const* url;
    };
    // The root goes in front unchanged and the slashes of the path stay; a blank becomes %20 and a
    // plus sign %2B. The paths begin with a slash because the root ends without one.
    for (Case const& c : {Case{"/tmp/abc.swf", "velmora://game/tmp/abc.swf"},
                          Case{"/games/My Game/assets/movies/intro.swf",
                               "velmora://game/games/My%20Game/assets/movies/intro.swf"},
                          Case{"/a+b/c d+e.swf", "velmora://game/a%2Bb/c%20d%2Be.swf"}}) {
        EXPECT_EQ(std::string(c.url), TMoviePage::FileUrl("velmora://game", c.path).c_str());
    }
}

TEST(MoviePageTest, ThePageEmbedsTheLoaderWithTheFlashvars) {
    str page = TMoviePage::Page("u://l.swf", "u://s.txt", "u://m%20n.swf", "u://e.html", 1024, 768, false);
    EXPECT_EQ(std::string(
                  "<html><body style=\"margin: 0px\" bgcolor='#000000'><object name=\"flash\" "
                  "data=\"u://l.swf\" border=\"0\" width=\"1024\" height=\"768\" loop=\"false\" >"
                  "<PARAM NAME=\"flashvars\" VALUE=\"strings=u://s.txt&swf=u://m%20n.swf&endurl=u://e.html\">"
                  "</object></body></html>"),
              page.c_str());
    std::string looped = TMoviePage::Page("l", "s", "m", "e", 1280, 800, true).c_str();
    EXPECT_NE(std::string::npos, looped.find("width=\"1280\" height=\"800\" loop=\"true\""));
    // Only the first occurrence of a placeholder is replaced: a movie named "$width" stays.
    std::string odd = TMoviePage::Page("l", "s", "u://$width.swf", "e", 640, 480, false).c_str();
    EXPECT_NE(std::string::npos, odd.find("swf=u://$width.swf"));
}

TEST(MoviePageTest, TheStringsFileHoldsTheFlashTexts) {
    struct Case {
        std::string rows;
        char const* expected;
    };
    for (Case const& c : {
             // The label loses its FLASH_ prefix, and the separator @@~~@@~~ follows both label
             // and text. In the next case the %1% disappears: "One %1%" comes out as "One " with
             // the blank kept.
             Case{Row("FLASH_TITLE", "Hello") + Row("title", "Not for movies"), "TITLE@@~~@@~~Hello@@~~@@~~"},
             Case{Row("FLASH_A", "One %1%") + Row("FLASH_B", "Two"),
                  "A@@~~@@~~One @@~~@@~~B@@~~@@~~Two@@~~@@~~"},
             // Without any "FLASH_" label the labels of the form flashNN_NN, kept whole.
             Case{Row("flash01_02", "Scene") + Row("other", "x"), "flash01_02@@~~@@~~Scene@@~~@@~~"},
             Case{Row("title", "None"), ""},
         }) {
        // Each case has a table of its own: a FLASH_ label left from one case would keep the
        // flashNN_NN labels of a later one out of the text.
        TStringTable table;
        std::string text = "<Workbook><Worksheet><Table>" + c.rows + "</Table></Worksheet></Workbook>";
        table.MergeText(&text[0]);
        EXPECT_EQ(std::string(c.expected), TMoviePage::StringsText(table).c_str()) << c.rows;
    }
}

TEST(MoviePageTest, TheLoaderIsAFlash6MovieOfThreeFramesAt30Or12FramesASecond) {
    struct Case {
        char const* movie;
        int rate;
    };
    // The rate hangs on the file name: intro.swf and outro.swf give 12 in either folder, and
    // Intro.swf, with its capital, gives 30, so case matters.
    for (Case const& c : {Case{"movies/scene.swf", 30}, Case{"movies/intro.swf", 12},
                          Case{"movies/long/outro.swf", 12}, Case{"movies/Intro.swf", 30}}) {
        std::string bytes = TFlashHostData::LoaderBytes(c.movie);
        ASSERT_EQ(kLoaderMovieSize, bytes.size());
        auto const* b = reinterpret_cast<unsigned char const*>(bytes.data());
        EXPECT_EQ("FWS", bytes.substr(0, 3)) << c.movie;
        EXPECT_EQ(6, b[3]);
        // The length is stored low byte first. The top byte is made unsigned before the shift, as
        // a value of 0x80 or more would otherwise reach the sign bit of an int.
        EXPECT_EQ(kLoaderMovieSize, b[4] | b[5] << 8 | b[6] << 16 | static_cast<unsigned>(b[7]) << 24);
        EXPECT_EQ(c.rate, b[kLoaderFrameRateOffset]) << c.movie;
        // The rate is a fixed-point number with its fraction in the byte before, so 0 here means a
        // whole 30 or 12.
        EXPECT_EQ(0, b[kLoaderFrameRateOffset - 1]);
        EXPECT_EQ(3, b[19] | b[20] << 8);
    }
}

TEST(MoviePageTest, TheLoaderCarriesTheStageSizeOfTheMovieItScales) {
    struct Case {
        int width, height;
        uint32_t carriedWidth, carriedHeight;
    };
    auto at = [](std::string const& bytes, unsigned offset) {
        auto const* b = reinterpret_cast<unsigned char const*>(bytes.data()) + offset;
        return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
    };
    std::string const carried(reinterpret_cast<char const*>(kLoaderMovie), kLoaderMovieSize);
    EXPECT_EQ(1024u, at(carried, kLoaderStageWidthOffset));
    EXPECT_EQ(768u, at(carried, kLoaderStageHeightOffset));
    // A size that is not positive (an empty stage) keeps the loader's own: the movie unscaled.
    for (Case const& c : {Case{800, 600, 800, 600}, Case{1280, 720, 1280, 720}, Case{1024, 768, 1024, 768},
                          Case{70000, 40000, 70000, 40000}, Case{0, 0, 1024, 768}, Case{640, 0, 1024, 768}}) {
        // Both values take 32 bits: 70000 would not fit in 16. The size is replaced as a pair or
        // not at all, so 640 x 0 gives 1024 x 768 and not 640 x 768.
        std::string const bytes = TFlashHostData::LoaderBytes("movies/intro.swf", c.width, c.height);
        ASSERT_EQ(kLoaderMovieSize, bytes.size());
        EXPECT_EQ(c.carriedWidth, at(bytes, kLoaderStageWidthOffset)) << c.width << "x" << c.height;
        EXPECT_EQ(c.carriedHeight, at(bytes, kLoaderStageHeightOffset)) << c.width << "x" << c.height;
        // Nothing else changes but the frame rate.
        size_t differences = 0;
        // The size check above makes carried[i] valid for every i. Of the rate only its whole byte
        // is excused, so a changed fraction byte would be counted.
        for (size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] != carried[i] && i != kLoaderFrameRateOffset &&
                (i < kLoaderStageWidthOffset || i >= kLoaderStageWidthOffset + 4) &&
                (i < kLoaderStageHeightOffset || i >= kLoaderStageHeightOffset + 4))
                ++differences;
        EXPECT_EQ(0u, differences);
    }
}

}  // namespace
