// Notes the moments in which a core stood still: the machine ran nothing on it at all (a virtual
// processor that its host did not run for a while, or the whole process stopped). A probe pinned to
// each core that the watching thread may run on wakes every few milliseconds, with nothing else to
// do. A probe can also come late because its core was busy with other threads; it then waited in
// the run queue, which its scheduler's figures give, and only the lateness beyond that wait counts:
// a busy core did not stand still. The probes run ahead of the usual threads where the system lets
// them (a real-time priority), so that on a busy core they still wake on time and see a stall that
// comes while a usual thread has the core.
#pragma once

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/runqueuewait.h"

class TCoreStallWatch {
public:
    using TClock = std::chrono::steady_clock;

    // Watches the cores that the calling thread may run on.
    TCoreStallWatch() {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) {
            mFault = "the thread's cores cannot be read";
            return;
        }
        for (int core = 0; core < CPU_SETSIZE; ++core)
            if (CPU_ISSET(core, &allowed)) mProbes.emplace_back([this, core] { Probe(core); });
    }
    ~TCoreStallWatch() {
        mStop = true;
        for (std::thread& probe : mProbes) probe.join();
    }
    TCoreStallWatch(TCoreStallWatch const&) = delete;
    TCoreStallWatch& operator=(TCoreStallWatch const&) = delete;

    // How long one of the cores or more stood still between the two times (cores that stood still
    // at once, as in a stop of the whole process, count once).
    std::chrono::nanoseconds StillBetween(TClock::time_point from, TClock::time_point to) const {
        std::vector<std::pair<TClock::time_point, TClock::time_point>> within;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            for (auto const& [begin, end] : mStills)
                if (std::max(begin, from) < std::min(end, to))
                    within.emplace_back(std::max(begin, from), std::min(end, to));
        }
        std::sort(within.begin(), within.end());
        TClock::duration still{0};
        TClock::time_point covered = from;
        for (auto const& [begin, end] : within) {
            if (end <= covered) continue;
            still += end - std::max(begin, covered);
            covered = end;
        }
        return std::chrono::duration_cast<std::chrono::nanoseconds>(still);
    }

    // The cores watched.
    int Cores() const { return static_cast<int>(mProbes.size()); }
    // What keeps the watch from seeing the cores' stalls; empty when nothing does.
    std::string Fault() const {
        std::lock_guard<std::mutex> lock(mMutex);
        return mFault;
    }

private:
    static constexpr std::chrono::milliseconds kTick{5};
    // Later than this beyond its wait in the run queue, a probe's core stood still.
    static constexpr std::chrono::milliseconds kLate{20};

    void Probe(int core) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(core, &one);
        if (pthread_setaffinity_np(pthread_self(), sizeof one, &one) != 0)
            return Failed("a probe cannot be kept on core " + std::to_string(core));
        sched_param priority{};
        priority.sched_priority = 1;
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
        TRunQueueWait const queue;
        if (!queue.IsReadable())
            return Failed("the scheduler's figures cannot be read (/proc/thread-self/schedstat)");
        std::chrono::nanoseconds queued = queue.SoFar();
        while (!mStop) {
            auto const before = TClock::now();
            std::this_thread::sleep_for(kTick);
            auto const after = TClock::now();
            std::chrono::nanoseconds const queuedNow = queue.SoFar();
            // The probe woke when its time came, or when its core came back; then it waited its turn.
            auto const woke = after - std::chrono::duration_cast<TClock::duration>(queuedNow - queued);
            queued = queuedNow;
            auto const due = before + kTick;
            if (woke - due < kLate) continue;
            std::lock_guard<std::mutex> lock(mMutex);
            mStills.emplace_back(due, woke);
        }
    }

    void Failed(std::string const& why) {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mFault.empty()) mFault = why;
    }

    std::atomic<bool> mStop{false};
    mutable std::mutex mMutex;
    std::string mFault;
    std::vector<std::pair<TClock::time_point, TClock::time_point>> mStills;
    std::vector<std::thread> mProbes;
};
