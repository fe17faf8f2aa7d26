/*
 * Checks the Ogg decoder, its memory and file callbacks, the factory that picks a data source, and
 * the decoded in-memory source. Encoded fixtures are opened through logical names with a "::"
 * prefix, decoded to interleaved 16-bit samples and compared with a computed sine, so no reference
 * recordings are needed. Positions and lengths passed to Read are bytes, while the sample vectors
 * count 16-bit values, hence the factors of two throughout. Damaged or misnamed inputs are built
 * in a temporary folder that each test empties and removes. Failure messages are observed through
 * the process-wide debug sink.
 */
#include "core/sound/oggdatasource.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <boost/pointer_cast.hpp>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/platform/platform.h"
#include "core/sound/memdatasource.h"
#include "core/sound/oggmem.h"
#include "core/sound/sounddatasourcefactory.h"
#include "core/sound/soundtestsupport.h"
#include "testpaths.h"

namespace {

// Relies on a single Read filling the whole buffer. The vector is then cut to the bytes delivered,
// so a short decode shows up as a smaller size rather than as trailing zeros.
std::vector<int16_t> DecodeAll(TSoundDataSource& source) {
    std::vector<int16_t> pcm(static_cast<size_t>(source.GetRawLength() / 2));
    unsigned int got = source.Read(pcm.data(), 0, static_cast<unsigned int>(pcm.size() * 2));
    pcm.resize(got / 2);
    return pcm;
}

// The RMS distance between one channel and a sine at half scale, relative to its amplitude.
double SineError(std::vector<int16_t> const& pcm, int channels, int channel, int rate, double frequency) {
    // The expected sine starts at phase zero on frame 0, so a decode shifted in time counts as
    // error just like noise. Silence scores about 0.71, far above the 0.08 the tests allow.
    double const amplitude = 0.5 * 32767.0;
    size_t frames = pcm.size() / static_cast<size_t>(channels);
    size_t const skip = 64;  // the encoder's window at both ends
    double sum = 0;
    size_t n = 0;
    // Written as f + skip < frames because frames - skip would wrap around for a sound shorter
    // than 64 frames. With 5512 frames the loop covers 64 to 5447.
    for (size_t f = skip; f + skip < frames; ++f) {
        double expected = amplitude * std::sin(2.0 * M_PI * frequency * double(f) / rate);
        double d = pcm[f * channels + channel] - expected;
        sum += d * d;
        ++n;
    }
    // With no frame to compare, the result is a full error of 1.0, so an empty decode cannot pass
    // as a perfect one.
    return n ? std::sqrt(sum / n) / amplitude : 1.0;
}

std::string TempFolder() {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/velmora-sound-XXXXXX";
    char* made = mkdtemp(pattern);
    return made ? made : "/tmp";
}

std::vector<unsigned char> ReadBytes(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(std::string const& path, std::vector<unsigned char> const& bytes) {
    // The stream closes when it goes out of scope, so the bytes are flushed before the caller
    // opens the file by name. Folders are not created here and must exist already.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string FixturePath(char const* name) {
    return std::string(VELMORA_TEST_DATA "/sound/") + name;
}

// Captures the log lines written while it lives.
struct TLogCapture {
    // The sink holds a pointer to this object, so the object must stay where it was built and must
    // clear the sink before it dies. The destructor installs no sink rather than the previous one,
    // so captures do not nest.
    TLogCapture() {
        SetDbgSink([this](char const* line) { lines.push_back(line); });
    }
    ~TLogCapture() { SetDbgSink(nullptr); }
    bool Contains(char const* text) const {
        for (auto const& l : lines) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::string> lines;
};

// The frames field counts per channel, not single samples. A mono case leaves its second frequency
// at 0, which the channel loop never reads.
struct TToneCase {
    char const* file;
    int channels;
    int rate;
    uint64_t frames;
    double frequencies[2];
};

class OggToneTest : public ::testing::TestWithParam<TToneCase> {};

TEST_P(OggToneTest, DecodesTheToneAtFullLengthStreamedAndFromMemory) {
    TToneCase const& c = GetParam();
    for (bool stream : {true, false}) {
        SCOPED_TRACE(stream ? "streamed" : "in memory");
        TOggDataSource source;
        ASSERT_TRUE(source.InitFromFile(SoundFixture(c.file), stream));
        EXPECT_EQ(source.GetChannels(), c.channels);
        EXPECT_EQ(source.GetBitRate(), c.rate);
        // Bytes are frames times channels times two: the 22050 stereo frames of stereo_short.ogg
        // give 88200.
        EXPECT_EQ(source.GetRawLength(), c.frames * c.channels * 2);
        EXPECT_NEAR(source.GetSeconds(), double(c.frames) / c.rate, 1e-6);

        std::vector<int16_t> pcm = DecodeAll(source);
        ASSERT_EQ(pcm.size() * 2, source.GetRawLength());
        for (int ch = 0; ch < c.channels; ++ch) {
            EXPECT_LT(SineError(pcm, c.channels, ch, c.rate, c.frequencies[ch]), 0.08) << "channel " << ch;
        }
        char tail[16];
        // Reading exactly at the end must report 0 bytes, not an error or a repeat of the last
        // block.
        EXPECT_EQ(source.Read(tail, static_cast<unsigned int>(source.GetRawLength()), sizeof tail), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, OggToneTest,
                         ::testing::Values(TToneCase{"mono_short.ogg", 1, 22050, 5512, {440, 0}},
                                           TToneCase{"stereo_short.ogg", 2, 44100, 22050, {440, 660}},
                                           TToneCase{"mono_1_5s.ogg", 1, 8000, 12000, {300, 0}},
                                           TToneCase{"mono_10s.ogg", 1, 8000, 80000, {300, 0}},
                                           TToneCase{"stereo_long.ogg", 2, 22050, 66150, {440, 660}}));

TEST(OggDataSource, ReadsAtAnyPositionAndStopsAtTheEnd) {
    TOggDataSource source;
    ASSERT_TRUE(source.InitFromFile(SoundFixture("stereo_long.ogg"), false));
    std::vector<int16_t> all = DecodeAll(source);

    // 4,000 bytes at 0, then 4,000 at 40,000: the second read starts at sample frame 10,000.
    std::vector<int16_t> first(2000), second(2000);
    EXPECT_EQ(source.Read(first.data(), 0, 4000), 4000u);
    EXPECT_EQ(source.Read(second.data(), 40000, 4000), 4000u);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), all.begin()));
    // Byte 40,000 is interleaved sample 20,000. The jump must land on the very samples that the
    // straight decode produced, not merely near them.
    EXPECT_TRUE(std::equal(second.begin(), second.end(), all.begin() + 20000));

    // Across the end: only the bytes up to it.
    unsigned int raw = static_cast<unsigned int>(source.GetRawLength());
    std::vector<char> tail(1000);
    // 400 bytes remain at this offset, so a request for 1000 is cut to 400.
    EXPECT_EQ(source.Read(tail.data(), raw - 400, 1000), 400u);
    EXPECT_EQ(source.Read(tail.data(), raw, 1000), 0u);
    EXPECT_EQ(source.Read(tail.data(), 0, 0), 0u);
}

TEST(OggDataSource, RefusesWhatItCannotPlay) {
    TLogCapture log;
    TOggDataSource threeChannels;
    EXPECT_FALSE(threeChannels.InitFromFile(SoundFixture("three_channels.ogg"), true));
    EXPECT_TRUE(log.Contains("3 channels"));

    std::string folder = TempFolder();
    WriteBytes(folder + "/noise.ogg", std::vector<unsigned char>(5000, 0x5A));
    for (bool stream : {true, false}) {
        TOggDataSource noise;
        // Without this, the message from the streamed pass would satisfy the check in the
        // in-memory pass.
        log.lines.clear();
        EXPECT_FALSE(noise.InitFromFile(str(("::" + folder + "/noise.ogg").c_str()), stream));
        EXPECT_TRUE(log.Contains(("OGG file ::" + folder + "/noise.ogg could not be opened").c_str()));
        // A source whose opening failed must still answer Read, with 0 bytes.
        char buffer[8];
        EXPECT_EQ(noise.Read(buffer, 0, sizeof buffer), 0u);
    }

    log.lines.clear();
    TOggDataSource missing;
    EXPECT_FALSE(missing.InitFromFile(str(("::" + folder + "/absent.ogg").c_str()), true));
    // An absent file fails silently, unlike one that exists but cannot be decoded.
    EXPECT_TRUE(log.lines.empty());
    std::remove((folder + "/noise.ogg").c_str());
    std::remove(folder.c_str());
}

// The CRC of an Ogg page (polynomial 0x04c11db7, no reflection, the CRC field taken as zero).
uint32_t OggCrc(unsigned char const* data, size_t n) {
    // Starts at zero and has no final inversion; bits go in from the top. A lone byte 0x01 becomes
    // 0x01000000, reaches 0x80000000 after seven shifts, and the eighth leaves 0x04c11db7.
    uint32_t crc = 0;
    for (size_t i = 0; i < n; ++i) {
        crc ^= static_cast<uint32_t>(data[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// Renumbers the pages from the given one on as if one page before it had been lost: the decoder
// meets a gap there, with the audio of every page still present.
std::vector<unsigned char> WithLostPageBefore(std::vector<unsigned char> bytes, int firstShifted,
                                              int* pages) {
    int index = 0;
    for (size_t at = 0; at + 27 <= bytes.size(); ++index) {
        if (std::memcmp(&bytes[at], "OggS", 4) != 0) break;
        // Byte 26 of the header counts the segment table entries that follow the 27 fixed bytes,
        // and their sum is the body length. Two entries of 255 and 10 give 27 + 2 + 265 = 294
        // bytes for the page.
        int segments = bytes[at + 26];
        size_t body = 0;
        for (int s = 0; s < segments; ++s) body += bytes[at + 27 + s];
        size_t size = 27 + segments + body;
        if (index >= firstShifted) {
            // The page sequence number is stored little-endian in bytes 18 to 21. Adding one to
            // every later page leaves a single jump in the numbering.
            uint32_t sequence = uint32_t(bytes[at + 18]) | uint32_t(bytes[at + 19]) << 8 |
                                uint32_t(bytes[at + 20]) << 16 | uint32_t(bytes[at + 21]) << 24;
            ++sequence;
            for (int k = 0; k < 4; ++k) bytes[at + 18 + k] = static_cast<unsigned char>(sequence >> (8 * k));
            // The checksum covers its own field as zeros, so it is cleared before the sum is
            // taken. With a stale checksum the decoder would reject the page as corrupt instead of
            // seeing a gap.
            for (int k = 0; k < 4; ++k) bytes[at + 22 + k] = 0;
            uint32_t crc = OggCrc(&bytes[at], size);
            for (int k = 0; k < 4; ++k) bytes[at + 22 + k] = static_cast<unsigned char>(crc >> (8 * k));
        }
        at += size;
    }
    *pages = index;
    return bytes;
}

TEST(OggDataSource, SkipsAGapAndGoesOnWithWhatFollows) {
    std::vector<unsigned char> bytes = ReadBytes(FixturePath("mono_10s.ogg"));
    int pages = 0;
    std::vector<unsigned char> gapped = WithLostPageBefore(bytes, 3, &pages);
    // Pins the fixture's layout: index 3 is the second audio page, so the gap falls between the
    // two. A fixture encoded into other pages would move it.
    ASSERT_EQ(pages, 4);  // identification, set-up, two pages of audio
    std::string folder = TempFolder();
    std::string path = folder + "/gap.ogg";
    WriteBytes(path, gapped);

    TLogCapture log;
    TOggDataSource source;
    ASSERT_TRUE(source.InitFromFile(str(("::" + path).c_str()), true));
    std::vector<char> pcm(static_cast<size_t>(source.GetRawLength()));
    unsigned int got = source.Read(pcm.data(), 0, static_cast<unsigned int>(pcm.size()));
    // The audio after the gap is decoded too: nearly the whole sound comes out.
    EXPECT_GT(got, pcm.size() * 9 / 10);
    EXPECT_LE(got, pcm.size());
    EXPECT_FALSE(log.Contains("decoding failed"));
    std::remove(path.c_str());
    std::remove(folder.c_str());
}

TEST(OggMem, SeeksWithinTheBlock) {
    auto* mem = new TOggMem;
    mem->size = 100;
    mem->data = new unsigned char[100]();
    // The cases run in order on one block, each starting from the position the last one left. 50 -
    // 80 is held at 0 and 100 + 20 at 100, while the unknown whence 42 returns -1 and leaves the
    // position at 30.
    struct TCase {
        int whence;
        long offset;
        long expected;
        int result;
    } const cases[] = {
        {SEEK_SET, 40, 40, 0},  {SEEK_CUR, 10, 50, 0}, {SEEK_CUR, -80, 0, 0}, {SEEK_END, -1, 99, 0},
        {SEEK_END, 20, 100, 0}, {SEEK_SET, -5, 0, 0},  {SEEK_SET, 30, 30, 0}, {42, 10, 30, -1},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(TOggMem::ogg_mem_seek(mem, c.offset, c.whence), c.result);
        EXPECT_EQ(TOggMem::ogg_mem_tell(mem), c.expected);
    }
    unsigned char out[200];
    // From position 30, only 70 of the 200 bytes asked for remain.
    EXPECT_EQ(TOggMem::ogg_mem_read(out, 1, 200, mem), 70u);
    EXPECT_EQ(TOggMem::ogg_mem_tell(mem), 100);
    EXPECT_EQ(TOggMem::ogg_mem_read(out, 1, 10, mem), 0u);
    // The test frees neither the block nor its data itself, and does not touch mem after this
    // call.
    EXPECT_EQ(TOggMem::ogg_mem_close(mem), 0);
    EXPECT_EQ(TOggMem::ogg_mem_close(nullptr), 0);
}

TEST(OggFileCallbacks, AShortItemIsReadAgainNextTime) {
    std::string folder = TempFolder();
    std::string path = folder + "/ten.bin";
    WriteBytes(path, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    TFile* file = qz_open(("::" + path).c_str(), kFileRead);
    ASSERT_NE(file, nullptr);
    unsigned char out[16];
    EXPECT_EQ(qz_read_func(out, 3, 5, file), 3u);  // 10 bytes: three whole items of 3
    // The tenth byte does not fill an item, so the position stays at 9 and the next read begins
    // with it.
    EXPECT_EQ(qz_tell_func(file), 9);
    EXPECT_EQ(qz_seek_func(file, -4, SEEK_END), 0);
    EXPECT_EQ(qz_tell_func(file), 6);
    EXPECT_EQ(qz_seek_func(file, 2, SEEK_SET), 0);
    EXPECT_EQ(qz_read_func(out, 1, 2, file), 2u);
    // Each byte's value equals its offset, so 2 proves the read began at the position sought.
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(qz_close_func(file), 0);
    std::remove(path.c_str());
    std::remove(folder.c_str());
}

class SoundDataSourceFactoryTest : public ::testing::Test {
protected:
    // The setting is static and outlives a test, so it is put back on both sides: a test that sets
    // "1" cannot affect the next.
    void SetUp() override {
        TPlatform::SetConfig(TPlatform::kKeepOGGUncompressed, "");
        TOggDataSource::Register();
    }
    void TearDown() override { TPlatform::SetConfig(TPlatform::kKeepOGGUncompressed, ""); }

    template <typename T>
    static bool Is(boost::shared_ptr<TSoundDataSource> const& p) {
        // A null result from the factory counts as the wrong kind, so a failed Create fails the
        // expectation.
        return p && boost::dynamic_pointer_cast<T>(p) != nullptr;
    }
};

TEST_F(SoundDataSourceFactoryTest, ChoosesTheKindBySoundLengthRequestAndSetting) {
    // Short sounds asked for in memory are decoded whole; long ones keep the compressed bytes.
    EXPECT_TRUE(Is<TMemDataSource>(TSoundDataSourceFactory::Create(SoundFixture("mono_1_5s.ogg"), false)));
    EXPECT_TRUE(Is<TOggDataSource>(TSoundDataSourceFactory::Create(SoundFixture("mono_10s.ogg"), false)));
    // Streamed whatever the length.
    EXPECT_TRUE(Is<TOggDataSource>(TSoundDataSourceFactory::Create(SoundFixture("mono_1_5s.ogg"), true)));
    TPlatform::SetConfig(TPlatform::kKeepOGGUncompressed, "1");
    auto whole = TSoundDataSourceFactory::Create(SoundFixture("mono_10s.ogg"), false);
    ASSERT_TRUE(Is<TMemDataSource>(whole));
    // 80,000 mono frames of two bytes each.
    EXPECT_EQ(whole->GetRawLength(), 160000u);
    EXPECT_EQ(whole->GetBitRate(), 8000);
    EXPECT_EQ(whole->GetChannels(), 1);
    std::vector<int16_t> pcm = DecodeAll(*whole);
    EXPECT_LT(SineError(pcm, 1, 0, 8000, 300), 0.08);
}

TEST_F(SoundDataSourceFactoryTest, FindsTheExtensionWhenTheNameHasNone) {
    EXPECT_TRUE(TSoundDataSourceFactory::Create(SoundFixture("mono_short"), false));
    EXPECT_FALSE(TSoundDataSourceFactory::Create(SoundFixture("absent"), false));
    // A name that already carries the extension wav does not fall back to the mono_short.ogg that
    // exists.
    EXPECT_FALSE(TSoundDataSourceFactory::Create(SoundFixture("mono_short.wav"), false));

    // "a.b/sound" has the extension "b/sound", which nobody builds: "ogg" is tried on the whole name.
    std::string folder = TempFolder();
    mkdir((folder + "/a.b").c_str(), 0755);
    WriteBytes(folder + "/a.b/sound.ogg", ReadBytes(FixturePath("mono_short.ogg")));
    auto found = TSoundDataSourceFactory::Create(str(("::" + folder + "/a.b/sound").c_str()), true);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetRawLength(), 5512u * 2);
    // The source is streamed, so it is released before its file is deleted. Removal then goes from
    // the inside out, since a folder must be empty to be removed.
    found.reset();
    std::remove((folder + "/a.b/sound.ogg").c_str());
    std::remove((folder + "/a.b").c_str());
    std::remove(folder.c_str());
}

TEST(MemDataSource, CopiesTheDecodedSound) {
    boost::shared_ptr<TSoundDataSource> pattern(new TPatternSource(1000, 11025, 2));
    TMemDataSource mem(pattern);
    EXPECT_EQ(mem.GetRawLength(), 1000u);
    EXPECT_EQ(mem.GetBitRate(), 11025);
    EXPECT_EQ(mem.GetChannels(), 2);
    unsigned char out[300];
    // 1000 - 900 leaves 100 bytes, the last of them at offset 999.
    EXPECT_EQ(mem.Read(out, 900, 300), 100u);
    EXPECT_EQ(out[0], TPatternSource::ByteAt(900));
    EXPECT_EQ(out[99], TPatternSource::ByteAt(999));
    EXPECT_EQ(mem.Read(out, 1000, 10), 0u);
    // An offset well past the end must also give 0; an unsigned length minus offset would wrap to
    // a huge count here.
    EXPECT_EQ(mem.Read(out, 5000, 10), 0u);
}

}  // namespace
