// The worker thread base: Wake ends a long wait at once (the sound thread sleeps while no
// stream plays and is woken by a new one), and Stop ends the thread.
#include "core/sound/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class TThreadPassCounter : public TThread {
public:
    ~TThreadPassCounter() override { Stop(); }
    std::atomic<int> passes{0};

protected:
    void Task(std::atomic<bool>* stop) override {
        while (!stop->load()) {
            ++passes;
            if (WaitForStop(600000)) break;  // far longer than the test may take
        }
    }
};

// Whether the thread reached the pass count; gives up after ten seconds.
bool ThreadReaches(TThreadPassCounter const& thread, int count) {
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (thread.passes.load() < count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(ThreadTest, WakeEndsALongWaitAtOnceAndStopEndsTheThread) {
    TThreadPassCounter thread;
    thread.StartTask();
    ASSERT_TRUE(ThreadReaches(thread, 1));
    thread.Wake();
    EXPECT_TRUE(ThreadReaches(thread, 2));
    // A wake given while the thread is not waiting ends its next wait.
    thread.Wake();
    thread.Wake();
    EXPECT_TRUE(ThreadReaches(thread, 3));
    thread.Stop();
    int const after = thread.passes.load();
    EXPECT_LE(after, 4);
}

}  // namespace
