// Reading the header of Flash movies: plain and compressed files, files cut short (inside the
// header, or after it: fewer bytes than the header's length gives, or a length that lies), files
// that are not movies, and the sample game's own movies.
#include "core/movie/swfheader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/debug.h"
#include "core/io/file.h"
#include "swfbytes.h"
#include "testpaths.h"

namespace {

class SwfHeaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDbgSink([this](char const* line) { log.push_back(line); });
    }
    void TearDown() override { SetDbgSink(nullptr); }

    bool Parse(std::string const& bytes) {
        log.clear();
        return header.Parse(reinterpret_cast<unsigned char const*>(bytes.data()), bytes.size(), "test.swf");
    }
    bool Logged(char const* part) const {
        for (auto const& line : log) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    TSwfHeader header;
    std::vector<std::string> log;
};

TEST_F(SwfHeaderTest, PlainAndCompressedHeadersGiveTheSameFields) {
    struct Case {
        char const* what;
        std::string bytes;
        bool compressed;
        int version;
    };
    std::string const body = swftest::Body(90, 12, 128);
    for (Case const& c : {Case{"plain", swftest::Plain(90, 6, 12, 128), false, 6},
                          Case{"compressed", swftest::Compressed(90, 9, 12, 128), true, 9}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Parse(c.bytes));
        EXPECT_EQ(c.compressed, header.IsCompressed());
        EXPECT_EQ(c.version, header.GetVersion());
        EXPECT_EQ(8u + body.size(), header.GetFileLength());  // the length before compression
        EXPECT_EQ(550, header.GetStageWidth());
        EXPECT_EQ(400, header.GetStageHeight());
        EXPECT_FLOAT_EQ(12.5f, header.GetFrameRate());
        EXPECT_EQ(90, header.GetFrameCount());
    }
    // Frame counts use both bytes.
    ASSERT_TRUE(Parse(swftest::Plain(0x1234)));
    EXPECT_EQ(0x1234, header.GetFrameCount());
}

TEST_F(SwfHeaderTest, FilesCutInsideTheHeaderAreRefused) {
    std::string const plain = swftest::Plain(30);
    std::string const packed = swftest::Compressed(30);
    // Eight bytes of signature and length, nine of stage, two of rate, two of frame count.
    for (size_t size : {size_t(0), size_t(3), size_t(7), size_t(8), size_t(12), size_t(17), size_t(20)}) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(Parse(plain.substr(0, size)));
        EXPECT_TRUE(Logged("test.swf: the file ends inside its header"));
    }
    EXPECT_TRUE(Parse(plain.substr(0, 21)));
    // A compressed stream cut after a few bytes inflates too little of the header.
    EXPECT_FALSE(Parse(packed.substr(0, 10)));
    EXPECT_TRUE(Logged("ends inside its header"));
}

// The sample's opening movie (plain) and closing movie (compressed), whole.
std::string SampleMovie(char const* file) {
    std::ifstream in(std::string(VELMORA_ASSETS "/movies/") + file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string WithLength(std::string bytes, uint32_t length) {
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<char>((length >> (8 * i)) & 0xFFu);
    return bytes;
}

TEST_F(SwfHeaderTest, AMovieThatHoldsLessThanItsHeaderGivesIsNotAMovie) {
    std::string const plain = SampleMovie("intro.swf");
    std::string const packed = SampleMovie("outro.swf");
    ASSERT_GT(plain.size(), 1000u);
    ASSERT_GT(packed.size(), 1000u);
    struct Case {
        char const* what;
        std::string bytes;
        bool whole;
    };
    Case const cases[] = {
        {"plain, whole", plain, true},
        {"compressed, whole", packed, true},
        {"plain, bytes past its length", plain + "trailer", true},
        {"plain, cut to 100 bytes", plain.substr(0, 100), false},
        // A compressed movie needs more bytes for its header: its stream opens with its code tables.
        {"compressed, cut to 1000 bytes", packed.substr(0, 1000), false},
        {"plain, its length 0xFFFFFFFF", WithLength(plain, 0xFFFFFFFFu), false},
        {"compressed, its length 0xFFFFFFFF", WithLength(packed, 0xFFFFFFFFu), false},
        {"plain, one byte short", plain.substr(0, plain.size() - 1), false},
        {"compressed, its stream's last bytes cut", packed.substr(0, packed.size() - 10), false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        auto const* bytes = reinterpret_cast<unsigned char const*>(c.bytes.data());
        // The header itself is intact in every case.
        ASSERT_TRUE(Parse(c.bytes));
        EXPECT_EQ(c.whole, header.HoldsItsLength(bytes, c.bytes.size(), "test.swf"));
        if (c.whole) {
            EXPECT_TRUE(log.empty());
        } else {
            // One line, the one a file that is not a movie gets, saying what is missing.
            ASSERT_EQ(1u, log.size());
            EXPECT_EQ(0u, log[0].find("Flash movie test.swf: not a Flash movie (its header gives "))
                << log[0];
        }
    }
    log.clear();
    ASSERT_TRUE(Parse(plain.substr(0, 100)));
    header.HoldsItsLength(reinterpret_cast<unsigned char const*>(plain.data()), 100, "test.swf");
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ("Flash movie test.swf: not a Flash movie (its header gives " + std::to_string(plain.size()) +
                  " bytes, the file holds 100)",
              log[0]);

    // Through the file layer, as the movie host reads it: the cut file is refused.
    static std::string const cut = plain.substr(0, 100);
    TFile::AddMemoryFile("movies/cut.swf", const_cast<char*>(cut.data()), cut.size());
    log.clear();
    EXPECT_FALSE(header.ReadFile("movies/cut.swf"));
    EXPECT_EQ(1u, log.size());
    TFile::ShutDownFileSystem();
}

TEST_F(SwfHeaderTest, OtherFilesAreNotMovies) {
    EXPECT_FALSE(Parse(std::string("GIF89a") + std::string(24, '\0')));
    EXPECT_TRUE(Logged("test.swf: not a Flash movie"));
    // The signature is case-sensitive.
    EXPECT_FALSE(Parse("fws" + swftest::Plain(3).substr(3)));
    EXPECT_TRUE(Logged("not a Flash movie"));
    // LZMA bodies are not read.
    EXPECT_FALSE(Parse("ZWS" + swftest::Plain(3).substr(3)));
    EXPECT_TRUE(Logged("LZMA-compressed movies are not supported"));
    // A compressed movie whose body is no zlib stream.
    EXPECT_FALSE(Parse(swftest::Header("CWS", 8, 40) + std::string(32, '\x7f')));
    EXPECT_TRUE(Logged("the compressed body is broken"));
}

TEST_F(SwfHeaderTest, ReadsTheHeaderThroughTheFileLayer) {
    static std::string const movie = swftest::Compressed(48);
    TFile::AddMemoryFile("movies/probe.swf", const_cast<char*>(movie.data()), movie.size());
    ASSERT_TRUE(header.ReadFile("movies/probe.swf"));
    EXPECT_EQ(48, header.GetFrameCount());
    EXPECT_FALSE(header.ReadFile("movies/none.swf"));
    EXPECT_TRUE(Logged("movies/none.swf: cannot open the file"));
    TFile::ShutDownFileSystem();
}

TEST_F(SwfHeaderTest, TheSampleMoviesAreAPlainAndACompressedOne) {
    struct Case {
        char const* file;
        bool compressed;
        int frames;
    };
    for (Case const& c : {Case{"intro.swf", false, 84}, Case{"outro.swf", true, 84}}) {
        SCOPED_TRACE(c.file);
        std::ifstream in(std::string(VELMORA_ASSETS "/movies/") + c.file, std::ios::binary);
        ASSERT_TRUE(in.good());
        std::stringstream bytes;
        bytes << in.rdbuf();
        ASSERT_TRUE(Parse(bytes.str()));
        EXPECT_EQ(c.compressed, header.IsCompressed());
        EXPECT_EQ(8, header.GetVersion());
        EXPECT_EQ(c.frames, header.GetFrameCount());
        EXPECT_EQ(1024, header.GetStageWidth());
        EXPECT_EQ(768, header.GetStageHeight());
        EXPECT_FLOAT_EQ(12.0f, header.GetFrameRate());
        if (!c.compressed) {
            EXPECT_EQ(bytes.str().size(), header.GetFileLength());
        }
    }
}

}  // namespace
