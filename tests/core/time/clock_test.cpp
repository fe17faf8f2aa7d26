/*
 * Drives TClock with a timer set by hand and checks which stretches of time it counts. Each
 * fixture test moves gNow, calls Start, Pause or Reset, then reads GetTime, so the expected values
 * are exact and nothing has to wait. The last test stands outside the fixture and reads the
 * platform's own timer.
 */
#include "core/time/clock.h"

#include <gtest/gtest.h>

#include "core/platform/platform.h"

namespace {

uint32_t gNow = 0;
uint32_t FakeTimer() {
    return gNow;
}

// Every clock in these tests reads a timer the test sets by hand.
class ClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        gNow = 0;
        TPlatform::SetTimerSource(FakeTimer);
    }
    // Without this the fake would stay installed, and the PlatformTimer test below would read
    // gNow.
    void TearDown() override { TPlatform::SetTimerSource(nullptr); }
};

TEST_F(ClockTest, NewClockReadsZeroUntilStarted) {
    TClock clock;
    gNow = 5000;
    EXPECT_EQ(0u, clock.GetTime());
    EXPECT_TRUE(clock.Pause());  // already paused
    EXPECT_EQ(0u, clock.GetTime());
    clock.Start();
    gNow = 5040;
    EXPECT_EQ(40u, clock.GetTime());
}

TEST_F(ClockTest, PausedSpansAreNotCounted) {
    TClock clock;
    gNow = 1000;
    clock.Start();
    gNow = 1500;
    EXPECT_FALSE(clock.Pause());
    gNow = 3000;
    EXPECT_EQ(500u, clock.GetTime());  // frozen while paused
    gNow = 4000;
    clock.Start();
    gNow = 4200;
    // 500 from the first run plus 4200 - 4000 from the second; the gap from 1500 to 4000 is left
    // out.
    EXPECT_EQ(700u, clock.GetTime());
    // A second pause and resume keeps adding up.
    clock.Pause();
    gNow = 9000;
    clock.Start();
    gNow = 9100;
    EXPECT_EQ(800u, clock.GetTime());
    // Start while running changes nothing.
    clock.Start();
    EXPECT_EQ(800u, clock.GetTime());
}

TEST_F(ClockTest, ResetReadsZeroAndStaysPausedUntilStart) {
    TClock clock;
    gNow = 100;
    clock.Start();
    gNow = 600;
    clock.Reset();
    EXPECT_EQ(0u, clock.GetTime());
    EXPECT_TRUE(clock.IsPaused());
    gNow = 2000;
    EXPECT_EQ(0u, clock.GetTime());
    clock.Start();
    gNow = 2250;
    EXPECT_EQ(250u, clock.GetTime());
}

TEST_F(ClockTest, ElapsedTimeSurvivesATimerWrap) {
    TClock clock;
    gNow = 0xFFFFFF00u;
    clock.Start();
    gNow = 0x00000100u;  // the 32-bit timer wrapped
    // Unsigned subtraction carries over the wrap: 0x100 - 0xFFFFFF00 is 0x200 modulo 2^32.
    EXPECT_EQ(0x200u, clock.GetTime());
    clock.Pause();
    gNow = 0x00001000u;
    clock.Start();
    gNow = 0x00001010u;
    EXPECT_EQ(0x210u, clock.GetTime());
}

TEST(PlatformTimer, RealTimerRunsWithoutAPlatform) {
    uint32_t first = TPlatform::Timer();
    uint32_t second = TPlatform::Timer();
    EXPECT_LE(first, second);
}

}  // namespace
