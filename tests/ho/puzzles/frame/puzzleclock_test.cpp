// The puzzle windows' tick clock on a window in no modal level: without an animation clock of
// its own it reads the platform's timer, here a clock the test sets.
#include "puzzles/frame/puzzleclock.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "core/platform/platform.h"
#include "core/window/window.h"

namespace {

uint32_t gPuzzleClockNow = 0;
uint32_t PuzzleClockTestTimer() {
    return gPuzzleClockNow;
}

}  // namespace

TEST(PuzzleClockTest, TicksGiveTheSecondsSinceTheLastTickAcrossAWrappedTimer) {
    TPlatform::SetTimerSource(&PuzzleClockTestTimer);
    TWindow window;
    TPuzzleClock clock(&window);
    gPuzzleClockNow = 4294967000u;
    clock.Start();
    gPuzzleClockNow += 13;
    EXPECT_FLOAT_EQ(0.013f, clock.Tick());
    EXPECT_FLOAT_EQ(0.0f, clock.Tick()) << "no time passed";
    gPuzzleClockNow += 500;  // past the top of the timer: the step stays 0.5 s
    EXPECT_FLOAT_EQ(0.5f, clock.Tick());
    gPuzzleClockNow += 40;
    clock.Start();
    gPuzzleClockNow += 26;
    EXPECT_FLOAT_EQ(0.026f, clock.Tick()) << "a start counts from itself";
    TPlatform::SetTimerSource(nullptr);
}
