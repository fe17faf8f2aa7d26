#include "movieplayer/childactivity.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(ChildActivity, ReadsAStatLine) {
    struct Case {
        char const* line;
        bool read;
        int parent;
        char state;
        char const* name;
    };
    Case const cases[] = {
        {"4242 (WebKitWebProces) S 4200 4242 4200 0 -1 4194560 1000 0 0 0 57 12 0 0 20 0", true, 4200, 'S',
         "WebKitWebProces"},
        // A name with blanks and parentheses: the fields count from the last ')'.
        {"77 (a (b) c) R 1 77 77 0 -1", true, 1, 'R', "a (b) c"},
        {"78 (x) D 5", true, 5, 'D', "x"},
        {"", false, 0, 0, ""},
        {"79 no name S 1", false, 0, 0, ""},
        {"80 (x) SS 1", false, 0, 0, ""},
        {"81 (x) S", false, 0, 0, ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.line);
        int parent = 0;
        char state = 0;
        std::string name;
        ASSERT_EQ(c.read, TChildActivity::ParseStat(c.line, &parent, &state, &name));
        if (!c.read) continue;
        EXPECT_EQ(c.parent, parent);
        EXPECT_EQ(c.state, state);
        EXPECT_EQ(c.name, name);
    }
}

TEST(ChildActivity, ReadsASchedStatLine) {
    long long running = 0, waiting = 0;
    ASSERT_TRUE(TChildActivity::ParseSchedStat("21634741 8327168 5", &running, &waiting));
    EXPECT_EQ(21634741, running);
    EXPECT_EQ(8327168, waiting);
    for (char const* line : {"", "12", "x 1 2", "-4 1 1", "4 -1 1"})
        EXPECT_FALSE(TChildActivity::ParseSchedStat(line, &running, &waiting)) << line;
}

TEST(ChildActivity, TheMoreWorkingStateWins) {
    EXPECT_EQ('R', TChildActivity::MoreWorking('S', 'R'));
    EXPECT_EQ('R', TChildActivity::MoreWorking('D', 'R'));
    EXPECT_EQ('D', TChildActivity::MoreWorking('D', 'S'));
    EXPECT_EQ('T', TChildActivity::MoreWorking(0, 'T'));
    EXPECT_EQ('S', TChildActivity::MoreWorking('S', 'T'));
}

TEST(ChildActivity, FindsEveryDescendantOnce) {
    // 1 > 2 > 3, 1 > 4, and a table read as processes came and went, with a loop (3 > 2).
    std::multimap<int, int> const table = {{1, 2}, {2, 3}, {1, 4}, {3, 2}, {9, 10}};
    std::vector<int> found = TChildActivity::DescendantsOf(1, table);
    std::sort(found.begin(), found.end());
    EXPECT_EQ((std::vector<int>{2, 3, 4}), found);
}

// A child of the test that calls itself a web process: it uses the processor time given (its own
// clock, whatever the machine gives it), says so on the pipe, and waits for its end; with
// `spinning`, a second thread of it spins all along.
pid_t WebProcessChild(long long milliseconds, int* done, bool spinning = false) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t const child = fork();
    if (child == 0) {
        close(fds[0]);
        prctl(PR_SET_NAME, TChildActivity::kWebProcessName);
        if (spinning)
            std::thread([] {
                for (volatile bool on = true; on;) {
                }
            }).detach();
        timespec used = {};
        do clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
        while (used.tv_sec * 1000LL + used.tv_nsec / 1000000 < milliseconds);
        char const byte = 1;
        if (write(fds[1], &byte, 1) != 1) _exit(1);
        for (;;) pause();
    }
    close(fds[1]);
    *done = fds[0];
    return child;
}

// Whether the child has said it used its time and then fell asleep (within ten seconds).
bool Waits(pid_t child, int done) {
    char byte = 0;
    bool const said = read(done, &byte, 1) == 1;
    close(done);
    for (int look = 0; said && look < 1000; ++look) {
        std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
        std::string line;
        std::getline(stat, line);
        int parent = 0;
        char state = 0;
        if (TChildActivity::ParseStat(line, &parent, &state) && state == 'S') return true;
        usleep(10000);
    }
    return false;
}

TEST(ChildActivity, TheWebProcessesMainThreadIsThePagesThread) {
    TChildActivity activity;
    activity.Take();
    int done = -1;
    pid_t const child = WebProcessChild(300, &done);
    ASSERT_GT(child, 0);
    ASSERT_TRUE(Waits(child, done));
    // Its first look counts all it did: 300 ms of its own processor time, and now it sleeps.
    TChildActivity::TLook look = activity.Take();
    EXPECT_TRUE(look.page.present);
    EXPECT_GE(look.page.runningMs, 300);
    EXPECT_EQ('S', look.page.state);
    // Then only what it did since; stopped, it does nothing.
    ASSERT_EQ(0, kill(child, SIGSTOP));
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, WUNTRACED));
    look = activity.Take();
    EXPECT_TRUE(look.page.present);
    EXPECT_LT(look.page.runningMs, 100);
    EXPECT_EQ('T', look.page.state);
    EXPECT_EQ(0, look.page.othersReady);
    // Ended (and not yet waited for), it runs no script.
    ASSERT_EQ(0, kill(child, SIGKILL));
    ASSERT_EQ(0, waitid(P_PID, static_cast<id_t>(child), nullptr, WEXITED | WNOWAIT));
    look = activity.Take();
    EXPECT_FALSE(look.page.present);
    waitpid(child, &status, 0);
}

TEST(ChildActivity, TheOtherThreadsOfTheWebProcessThatAreReadyToRunCount) {
    TChildActivity activity;
    int done = -1;
    pid_t const child = WebProcessChild(0, &done, true);
    ASSERT_GT(child, 0);
    ASSERT_TRUE(Waits(child, done));
    TChildActivity::TLook const look = activity.Take();
    EXPECT_TRUE(look.page.present);
    EXPECT_EQ('S', look.page.state);
    EXPECT_EQ(1, look.page.othersReady);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

TEST(ChildActivity, TheTimesOfTwoWebProcessesAddUp) {
    TChildActivity activity;
    activity.Take();
    int done[2] = {-1, -1};
    pid_t const children[] = {WebProcessChild(200, &done[0]), WebProcessChild(200, &done[1])};
    for (int i = 0; i < 2; ++i) {
        ASSERT_GT(children[i], 0);
        EXPECT_TRUE(Waits(children[i], done[i]));
    }
    TChildActivity::TLook const look = activity.Take();
    EXPECT_TRUE(look.page.present);
    EXPECT_GE(look.page.runningMs, 400);
    for (pid_t child : children) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
}

}  // namespace
