#include "movieplayer/pagesilence.h"

#include <algorithm>

namespace {

std::string Seconds(long long ms) {
    return std::to_string(ms / 1000) + " s";
}

}  // namespace

void TPageSilence::Answered(long long now) {
    mAnswered = true;
    Silent(now);
}

void TPageSilence::NewProcess(long long now) {
    mAnswered = false;
    Silent(now);
}

void TPageSilence::Restart(long long now) {
    mLastLook = now;
    if (!mAnswered) Silent(now);
}

void TPageSilence::Silent(long long now) {
    mSince = now;
    mRunning = mWaiting = mOnThreads = mOnDisk = mAsleep = mMissing = mWaitToCome = 0;
    mNoted = false;
}

void TPageSilence::Take(long long now, TChildActivity::TThread const& thread) {
    long long const span = now - mLastLook;
    // The part of the span that falls in the silence (it began with an answer in the span): the
    // thread's times are taken as spread evenly over the span.
    long long const silent = std::clamp(now - mSince, 0LL, span);
    mLastLook = now;
    if (span <= 0 || silent == 0) return;
    if (!thread.present) {
        mMissing += silent;
        return;
    }
    long long const running = thread.runningMs * silent / span;
    long long waiting = thread.waitingMs * silent / span;
    // The kernel counts a wait for a processor once the thread gets one: what was taken as waiting
    // at the looks before comes now, and is not counted twice.
    long long const counted = std::min(waiting, mWaitToCome);
    waiting -= counted;
    mWaitToCome -= counted;
    mRunning += running;
    mWaiting += waiting;
    // The rest of the time it was off the processors: waiting for one still, where it is ready to
    // run as it is looked at (the wait comes in the counts later); waiting on the disk; waiting on
    // the other threads of its process, where they are ready to run or waited for a processor for
    // half that time (a starved process's main thread waits on its starved threads); else asleep
    // or stopped.
    long long const off = std::max(0LL, silent - running - waiting);
    if (thread.state == 'R') {
        mWaiting += off;
        mWaitToCome += off;
    } else if (thread.state == 'D') {
        mOnDisk += off;
    } else if (thread.othersReady > 0 || 2 * thread.othersWaitingMs * silent / span >= off) {
        mOnThreads += off;
    } else {
        mAsleep += off;
    }
}

std::string TPageSilence::Times() const {
    return std::to_string(mRunning) + " ms running, " + std::to_string(mWaiting) +
           " ms waiting for a processor, " + std::to_string(mOnThreads) +
           " ms waiting on its process's threads, which wait for one, " + std::to_string(mOnDisk) +
           " ms on the disk, " + std::to_string(mAsleep) + " ms asleep or stopped" +
           (mMissing > 0 ? ", " + std::to_string(mMissing) + " ms without a web process" : std::string());
}

std::string TPageSilence::Judge(long long now, bool compiling, std::string* note) {
    long long const silence = now - mSince;
    long long const silenceLimit = compiling ? kCompilingSilenceMs : kSilenceMs;
    long long const spinLimit = compiling ? kCompilingSpinMs : kSpinMs;
    std::string const head =
        "has not answered for " + Seconds(silence) + (mAnswered ? "" : " since its web process started");
    if (mAsleep >= silenceLimit) return head + ", its script's thread asleep or stopped (" + Times() + ")";
    if (mRunning >= spinLimit)
        return head + ", its script's thread spinning: " + std::to_string(mRunning) +
               " ms of processor time (" + Times() + ")";
    if (silence >= kStarvedMs)
        return head + ", starved beyond the bound of " + Seconds(kStarvedMs) + " (" + Times() + ")";
    if (silence >= silenceLimit && !mNoted) {
        mNoted = true;
        // What held it most.
        char const* what = "its script's thread waits for a processor";
        long long most = mWaiting;
        if (mOnThreads > most) {
            what = "its script's thread waits on its process's threads, which wait for a processor";
            most = mOnThreads;
        }
        if (mOnDisk > most) {
            what = "its script's thread waits on the disk";
            most = mOnDisk;
        }
        if (mRunning > most) {
            what = "its script's thread works";
            most = mRunning;
        }
        if (mAsleep > most) {
            what = "its script's thread sleeps";
            most = mAsleep;
        }
        if (mMissing > most) what = "its web process is not there yet";
        *note = head + ": " + what + " (" + Times() + "); it is waited for, up to " + Seconds(kStarvedMs);
    }
    return "";
}
