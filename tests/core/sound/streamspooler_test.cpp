/*
 * Checks how a spooler turns a data source into filled buffers, using a source whose bytes can be
 * computed from their position. StreamToBuffer continues from the spooler's own position, so
 * consecutive calls walk through the sound; it reports the bytes delivered through its third
 * argument, and its result tells whether more can follow.
 */
#include "core/sound/streamspooler.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/sound/soundtestsupport.h"

namespace {

// The fill takes 1,000 + 1,000 + 500 bytes, which leaves the position at 500. The pattern repeats
// every 256 bytes and 1,000 is no multiple of that, so a wrap at the wrong place shows up in the
// comparison.
TEST(StreamSpooler, ALoopingSoundWrapsInsideTheBufferWithoutAGap) {
    boost::shared_ptr<TSoundDataSource> source(new TPatternSource(1000));
    TStreamSpooler spooler(source);
    std::vector<unsigned char> buffer(2500);
    unsigned int filled = 0;
    EXPECT_TRUE(spooler.StreamToBuffer(2500, buffer.data(), &filled, true));
    EXPECT_EQ(filled, 2500u);
    for (unsigned int i = 0; i < 2500; ++i) ASSERT_EQ(buffer[i], TPatternSource::ByteAt(i % 1000)) << i;
    EXPECT_EQ(spooler.GetPosition(), 500u);
}

TEST(StreamSpooler, ANonLoopingSoundEndsAndThenGivesNothing) {
    boost::shared_ptr<TSoundDataSource> source(new TPatternSource(1000));
    TStreamSpooler spooler(source);
    std::vector<unsigned char> buffer(600, 0xEE);
    unsigned int filled = 0;
    EXPECT_TRUE(spooler.StreamToBuffer(600, buffer.data(), &filled, false));
    EXPECT_EQ(filled, 600u);
    // Only 400 of the 1,000 bytes remain, so the fill falls short and the result turns false. The
    // count is set afresh on each call, not added up.
    EXPECT_FALSE(spooler.StreamToBuffer(600, buffer.data(), &filled, false));
    EXPECT_EQ(filled, 400u);
    EXPECT_EQ(buffer[599], 0);  // the rest of the buffer is cleared
    EXPECT_FALSE(spooler.StreamToBuffer(600, buffer.data(), &filled, false));
    EXPECT_EQ(filled, 0u);
    spooler.Reset();
    EXPECT_EQ(spooler.GetPosition(), 0u);
}

// An empty source gives no bytes however often it is rewound, so the fill has to stop retrying and
// deliver silence as a full buffer.
TEST(StreamSpooler, ALoopOverAnEmptySourceEndsItsFillWithSilence) {
    auto* empty = new TPatternSource(0);
    boost::shared_ptr<TSoundDataSource> source(empty);
    TStreamSpooler spooler(source);
    std::vector<unsigned char> buffer(4096, 0xEE);
    unsigned int filled = 0;
    EXPECT_TRUE(spooler.StreamToBuffer(4096, buffer.data(), &filled, true));
    EXPECT_EQ(filled, 4096u);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[4095], 0);

    // The extra parentheses keep this from being parsed as a function declaration. Without a
    // source the loop still returns true but delivers 0 bytes.
    TStreamSpooler none((boost::shared_ptr<TSoundDataSource>()));
    EXPECT_TRUE(none.StreamToBuffer(16, buffer.data(), &filled, true));
    EXPECT_EQ(filled, 0u);
}

// The reads are interleaved to show that each spooler keeps its own position over the shared
// source.
TEST(StreamSpooler, TwoSpoolersOfOneSourceEachReadTheWholeSound) {
    boost::shared_ptr<TSoundDataSource> source(new TPatternSource(3000));
    TStreamSpooler a(source), b(source);
    std::vector<unsigned char> bufferA(1000), bufferB(1000);
    unsigned int filled = 0;
    for (unsigned int chunk = 0; chunk < 3; ++chunk) {
        a.StreamToBuffer(1000, bufferA.data(), &filled, false);
        // The second spooler skips the last round, so its buffer still holds bytes 1,000 to 1,999
        // at the final check.
        if (chunk < 2) b.StreamToBuffer(1000, bufferB.data(), &filled, false);
        EXPECT_EQ(bufferA[0], TPatternSource::ByteAt(chunk * 1000));
    }
    EXPECT_EQ(bufferB[999], TPatternSource::ByteAt(1999));
}

TEST(StreamSpooler, PositionsByTime) {
    boost::shared_ptr<TSoundDataSource> source(new TPatternSource(40000, 10000, 2));
    TStreamSpooler spooler(source);
    spooler.SetPosition(0.5f);
    EXPECT_EQ(spooler.GetPosition(), 20000u);  // frame 5000 of 4 bytes
    // A time past the end is held at the end: the source has 40,000 bytes, which is 1 s at 4 bytes
    // a frame and 10,000 frames a second.
    spooler.SetPosition(60.0f);
    EXPECT_EQ(spooler.GetPosition(), 40000u);
    spooler.SetPosition(0.0f);
    EXPECT_EQ(spooler.GetPosition(), 0u);
    EXPECT_FLOAT_EQ(spooler.GetLength(), 1.0f);
}

}  // namespace
