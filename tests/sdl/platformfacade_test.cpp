/*
 * Takes the platform object through its life on a data object with no display: construction makes
 * it the singleton, calls reach the data behind it, and deletion clears the singleton. A second,
 * independent test reads the header of the built-in cursor image byte by byte.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/platform/platform.h"
#include "core/platform/systemcursorimage.h"
#include "sdl/platformdata.h"

namespace {

class TNothingTask : public TTask {
public:
    bool DoTask() override { return true; }
};

TEST(PlatformFacadeTest, ForwardsToThePlatformData) {
    auto* platform = new TPlatform(new TPlatformData(0, nullptr, false));
    ASSERT_EQ(platform, TPlatform::GetInstance());

    TNothingTask stray;
    // A task that was never adopted is refused, so one on the stack can be passed here.
    EXPECT_FALSE(platform->OrphanTask(&stray));
    EXPECT_FALSE(platform->OrphanTextureRefreshListener(&stray));
    auto* listener = new TNothingTask;
    platform->AdoptTextureRefreshListener(listener);
    EXPECT_TRUE(platform->GetRefreshListeners()->Contains(listener));
    // Orphaning hands ownership back, which is why the test deletes this listener itself.
    EXPECT_TRUE(platform->OrphanTextureRefreshListener(listener));
    delete listener;
    platform->AdoptTextureRefreshListener(new TNothingTask);  // the platform deletes it

    EXPECT_EQ(str("velmora"), platform->GetProductName());
    EXPECT_EQ(str("1.0.0"), platform->GetVersion());
    EXPECT_TRUE(platform->GetDisplayReady());
    EXPECT_EQ(0, platform->GetCursorMode());
    EXPECT_TRUE(platform->IsForeground());
    EXPECT_FALSE(platform->StringToClipboard("x"));  // no display yet
    EXPECT_TRUE(platform->StringFromClipboard().empty());

    platform->SetWindowTitle("Before the window");
    EXPECT_EQ("Before the window", platform->GetData()->mWindowTitle);

    // Exit returns to its caller; the request shows up as a quit event from GetEvent.
    platform->Exit(0);
    TEvent e;
    platform->GetEvent(&e);
    EXPECT_EQ(TEvent::kQuit, e.type);

    uint32_t a = platform->Rand();
    uint32_t b = platform->Rand();
    EXPECT_NE(a, b);
    delete platform;
    EXPECT_EQ(nullptr, TPlatform::GetInstance());
}

}  // namespace

namespace {

uint32_t BigEndian(unsigned char const* p) {
    // The casts come before the shifts because a byte of 0x80 or more, promoted to int, would not
    // fit when shifted by 24.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

TEST(SystemCursorImageTest, IsASmallColourKeyedPng) {
    // The signature takes 8 bytes and the IHDR chunk 25 (length 4, type 4, data 13, checksum 4),
    // so the fixed offsets below stay inside the array.
    ASSERT_GT(kSystemCursorPngSize, 33u);
    unsigned char const signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_EQ(0, std::memcmp(signature, kSystemCursorPng, 8));
    EXPECT_EQ(0, std::memcmp("IHDR", kSystemCursorPng + 12, 4));
    EXPECT_EQ(32u, BigEndian(kSystemCursorPng + 16));
    EXPECT_EQ(32u, BigEndian(kSystemCursorPng + 20));
    EXPECT_EQ(8, kSystemCursorPng[24]);  // bits per channel
    EXPECT_EQ(2, kSystemCursorPng[25]);  // RGB: magenta pixels are the transparent ones
    // The closing chunk has no data: its type is followed only by a 4-byte checksum, hence 8 bytes
    // from the end.
    EXPECT_EQ(0, std::memcmp("IEND", kSystemCursorPng + kSystemCursorPngSize - 8, 4));
}

}  // namespace
