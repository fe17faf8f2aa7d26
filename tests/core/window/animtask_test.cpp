/*
 * Checks when a TAnimTask is due, how often it runs in one pass, and what pausing or changing its
 * clock does to its due time. Time comes from a hand-set timer, read directly or through a TClock.
 * A test sets a delay, moves gNow, and then either calls Ready and DoTask itself or lets a
 * TTaskList run the pass. Lateness is reported as now minus due, so negative means still waiting.
 */
#include "core/window/animtask.h"

#include <gtest/gtest.h>

#include "core/platform/platform.h"
#include "core/task/tasklist.h"
#include "core/time/clock.h"

namespace {
// The platform timer, set by the tests.
uint32_t gNow = 0;
uint32_t FakeTimer() {
    return gNow;
}

class AnimTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        gNow = 0;
        TPlatform::SetTimerSource(FakeTimer);
    }
    void TearDown() override { TPlatform::SetTimerSource(nullptr); }
};

// Counts its runs and can end itself. A negative runsLeft means no end; with 2 the first Animate
// returns true and the second returns false.
class TCountingTask : public TAnimTask {
public:
    explicit TCountingTask(TClock* clock = nullptr, int runsLeft = -1)
        : TAnimTask(clock), mRunsLeft(runsLeft) {}
    bool Animate() override {
        ++mRuns;
        return mRunsLeft < 0 || --mRunsLeft > 0;
    }
    void SetFramePass(bool on) { mFramePass = on; }
    int mRuns = 0;
    int mRunsLeft;
};
}  // namespace

TEST_F(AnimTaskTest, SetDelayTable) {
    struct Case {
        char const* what;
        unsigned int delay;
        bool periodic, fromNow, catchUp;
        uint32_t passAt;      // time of the task list's pass
        int runs;             // Animate calls in that pass
        int untilReadyAfter;  // GetTimeUntilReady after the pass
    };
    // Due times start at 0. At 53 the plain periodic task runs once and is next due at 26, which
    // is 27 ago. With catch-up it runs for 13, 26, 39 and 52 and is next due at 65, hence -12.
    // When 1500 ms late it runs once and counts 13 from now. A one-shot keeps its due time of 100,
    // so at 150 it stands at 50.
    Case const cases[] = {
        {"periodic, 40 ms late", 13, true, false, false, 53, 1, 27},
        {"periodic with catch-up, 40 ms late", 13, true, false, true, 53, 4, -12},
        {"1500 ms late drops the backlog", 13, true, false, true, 1513, 1, -13},
        {"one-shot from now", 100, false, true, false, 100, 1, 0},
        {"one-shot, catch-up has no period to catch up", 100, false, false, true, 150, 1, 50},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        gNow = 0;
        TCountingTask task;
        EXPECT_EQ(c.periodic ? static_cast<int>(c.delay) : 0,
                  task.SetDelay(c.delay, c.periodic, c.fromNow, c.catchUp));
        gNow = c.delay - 1;
        // One millisecond early is not yet due.
        EXPECT_FALSE(task.Ready(TTask::kIdlePass));
        EXPECT_EQ(-1, task.GetTimeUntilReady());
        gNow = c.passAt;
        ASSERT_TRUE(task.Ready(TTask::kIdlePass));
        EXPECT_TRUE(task.DoTask());
        EXPECT_EQ(c.runs, task.mRuns);
        EXPECT_EQ(c.untilReadyAfter, task.GetTimeUntilReady());
    }
}

TEST_F(AnimTaskTest, OneShotFromNowIsDueOnEveryLaterPass) {
    gNow = 500;
    TCountingTask task;
    task.SetDelay(100, false, true, false);
    EXPECT_EQ(-100, task.GetTimeUntilReady());
    gNow = 600;
    TTaskList list;
    list.AdoptTask(&task);
    // Running does not move the due time of a one-shot, so it stays due at 600 and runs in all
    // three passes.
    list.DoAll(TTask::kIdlePass);
    list.DoAll(TTask::kIdlePass);
    list.DoAll(TTask::kIdlePass);
    EXPECT_EQ(3, task.mRuns);
    // The task lives on the stack, so it must leave the list before the list is destroyed along
    // with the tasks it owns.
    list.OrphanTask(&task);
}

TEST_F(AnimTaskTest, SetDelayOfAPausedTaskCountsFromNow) {
    gNow = 1000;
    TCountingTask task;
    task.Pause();
    EXPECT_TRUE(task.IsPaused());
    EXPECT_EQ(-1, task.GetTimeUntilReady());
    gNow = 5000;
    EXPECT_FALSE(task.Ready(TTask::kIdlePass));
    task.SetDelay(20, true, false, false);
    // 5000 + 20: the time before the pause is forgotten. Setting the delay also ends the pause.
    EXPECT_EQ(5020u, task.GetDueTime());
    // Not paused: the next delay counts from the previous due time.
    task.SetDelay(20, true, false, false);
    EXPECT_EQ(5040u, task.GetDueTime());
}

TEST_F(AnimTaskTest, GetTimeUntilReadyIsNowMinusDue) {
    TCountingTask task;
    task.SetDelay(50, false, true, false);
    EXPECT_EQ(-50, task.GetTimeUntilReady());
}

TEST_F(AnimTaskTest, SetClockKeepsTheTimeLeft) {
    // Two clocks started at different times: at timer 10000 the game clock reads 10000
    // and the menu clock 70.
    TClock game;
    game.Start();
    gNow = 9930;
    TClock menu;
    menu.Start();
    gNow = 10000;
    TCountingTask task(&game);
    EXPECT_EQ(10000u, task.GetTime());
    task.SetDelay(300, false, true, false);
    task.SetClock(&menu);
    EXPECT_EQ(&menu, task.GetClock());
    // The task had 300 left on the game clock, due at 10300. On the menu clock, which reads 70,
    // that becomes 70 + 300.
    EXPECT_EQ(370u, task.GetDueTime());
    EXPECT_EQ(-300, task.GetTimeUntilReady());
    // The menu clock pauses while the platform timer runs on: it still reads 70.
    menu.Pause();
    gNow = 10330;
    EXPECT_EQ(-300, task.GetTimeUntilReady());
    menu.Start();
    gNow = 10730;  // the menu clock reads 470, past the due time
    // The menu clock went on from 70 at timer 10330, so it reads 70 + 400 = 470, which is 100 past
    // 370.
    EXPECT_EQ(100, task.GetTimeUntilReady());
    task.SetClock(nullptr);  // the platform timer
    // Lateness is carried over too: 10730 - 100.
    EXPECT_EQ(10630u, task.GetDueTime());
    EXPECT_EQ(100, task.GetTimeUntilReady());

    task.Pause();
    task.SetClock(&game);
    EXPECT_TRUE(task.IsPaused());
}

TEST_F(AnimTaskTest, FramePassRunsOnlyFlaggedTasksAndPauseClearsTheFlag) {
    TCountingTask task;
    task.SetDelay(0, true, true, false);
    EXPECT_TRUE(task.Ready(TTask::kIdlePass));
    EXPECT_FALSE(task.Ready(TTask::kDrawPass));
    task.SetFramePass(true);
    task.Pause();
    // The flag was set before Pause and is gone after it, so a task that wants frame passes while
    // paused must set it again.
    EXPECT_FALSE(task.Ready(TTask::kDrawPass));
    task.SetFramePass(true);
    EXPECT_TRUE(task.Ready(TTask::kDrawPass));  // paused, but due in every frame pass
}

TEST_F(AnimTaskTest, ATaskEndsWhenAnimateReturnsFalse) {
    TTaskList list;
    auto* task = new TCountingTask(nullptr, 2);
    task->SetDelay(10, true, true, false);
    list.AdoptTask(task);
    gNow = 10;
    list.DoAll(TTask::kIdlePass);
    EXPECT_EQ(1u, list.Size());
    // The second run returns false, and the list drops the task in that same pass.
    gNow = 20;
    list.DoAll(TTask::kIdlePass);
    EXPECT_EQ(0u, list.Size());
}

TEST_F(AnimTaskTest, CatchUpStopsWhenTheTaskPausesItself) {
    class TPausing : public TAnimTask {
    public:
        bool Animate() override {
            ++mRuns;
            Pause();
            return true;
        }
        int mRuns = 0;
    } task;
    task.SetDelay(10, true, false, true);
    // 490 ms late with a period of 10 is a long backlog, but the pause inside Animate ends the
    // loop after the first run.
    gNow = 500;
    // Pausing is not ending: the result is still true, so a list would keep the task.
    EXPECT_TRUE(task.DoTask());
    EXPECT_EQ(1, task.mRuns);
    EXPECT_TRUE(task.IsPaused());
}

TEST_F(AnimTaskTest, DueTimesWrapWithTheTimer) {
    gNow = 0xFFFFFFF0u;
    TCountingTask task;
    task.SetDelay(13, true, false, true);
    EXPECT_FALSE(task.Ready(TTask::kIdlePass));
    // Due was 0xFFFFFFFD, a larger number than 0x10, so a plain comparison would call the task
    // early. The wrapped difference is 19; after one run it is 6, and after the second it is -7.
    gNow = 0x10;  // 32 ms later, across the wrap
    ASSERT_TRUE(task.Ready(TTask::kIdlePass));
    EXPECT_TRUE(task.DoTask());
    EXPECT_EQ(2, task.mRuns);  // 19 and 6 ms late
    EXPECT_EQ(-7, task.GetTimeUntilReady());
}
