// The puzzle windows' play states on their own: the opening states, the win, and the tick on
// which the solved text goes out with and without a report delay.
#include "puzzles/frame/puzzleplaystate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ho/support/postsink.h"

TEST(PuzzlePlayStateTest, PassesTwoStatesBeforePlayingAndReportsNothingUntilWon) {
    TPostSink sink;
    TPuzzlePlayState play("Solved();", 0.5f);
    std::vector<int> states{play.Get()};
    for (int tick = 0; tick < 5; ++tick) {
        EXPECT_FALSE(play.Step(1.0f));
        states.push_back(play.Get());
    }
    EXPECT_EQ((std::vector<int>{0, 1, 11, TPuzzlePlayState::kPlaying, TPuzzlePlayState::kPlaying,
                                TPuzzlePlayState::kPlaying}),
              states);
    EXPECT_FALSE(play.IsSolved());
    EXPECT_TRUE(sink.Collect().empty());
}

TEST(PuzzlePlayStateTest, AWinIsSolvedOnTheNextStepAndReportedOnceTheDelayHasPassed) {
    struct TCase {
        char const* title;
        float delay;
        int ticksBefore;  // 0.2 s reporting ticks that pass before the report goes out
        bool winWhileOpening;
    };
    TCase const cases[] = {
        {"half a second: the timer passes 0.5 on the third tick", 0.5f, 3, false},
        {"no delay: at the first reporting tick", 0.0f, 0, false},
        {"a skip before the puzzle plays", 0.5f, 3, true},
    };
    for (TCase const& c : cases) {
        SCOPED_TRACE(c.title);
        TPostSink sink;
        TPuzzlePlayState play("SetGlobalState('puzzle.test','solved');", c.delay);
        if (!c.winWhileOpening)
            for (int tick = 0; tick < 3; ++tick) play.Step(0.2f);
        play.Win();
        EXPECT_EQ(TPuzzlePlayState::kWon, play.Get());
        EXPECT_FALSE(play.IsSolved());

        EXPECT_FALSE(play.Step(0.2f));
        EXPECT_TRUE(play.IsSolved());
        EXPECT_EQ(TPuzzlePlayState::kReporting, play.Get());
        for (int tick = 0; tick < c.ticksBefore; ++tick) EXPECT_FALSE(play.Step(0.2f)) << "tick " << tick;
        EXPECT_TRUE(sink.Collect().empty());

        EXPECT_TRUE(play.Step(0.2f));
        EXPECT_EQ((std::vector<std::string>{"script[] SetGlobalState('puzzle.test','solved');"}),
                  sink.Collect());
        EXPECT_EQ(TPuzzlePlayState::kReporting, play.Get());
        EXPECT_TRUE(play.IsSolved());

        // A puzzle that waits before it closes (the code lock ends its blink first) steps on:
        // each step tells it to close again, and the report is not sent again.
        for (int tick = 0; tick < 3; ++tick)
            EXPECT_TRUE(play.Step(0.2f)) << "after the report, tick " << tick;
        EXPECT_TRUE(sink.Collect().empty());
    }
}
