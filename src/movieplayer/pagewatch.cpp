#include "movieplayer/pagewatch.h"

#include <utility>

TPageWatch::TPageWatch(std::function<TChildActivity::TLook()> look, std::function<bool()> starting,
                       std::function<void(std::string const&)> stuck)
    : mLook(std::move(look)), mStarting(std::move(starting)), mStuck(std::move(stuck)) {}

TPageWatch::~TPageWatch() {
    Disarm();
}

void TPageWatch::Arm() {
    Disarm();
    mStepsLooked = mSteps;
    mIdleLooks = 0;
    mLook();
    mLastLook = g_get_monotonic_time();
    mTimer = g_timeout_add(kLookMs, &TPageWatch::OnLook, this);
}

void TPageWatch::Disarm() {
    if (mTimer != 0) g_source_remove(mTimer);
    mTimer = 0;
}

void TPageWatch::Step() {
    ++mSteps;
    Answered();
}

void TPageWatch::Beat() {
    Answered();
}

void TPageWatch::Answered() {
    mAnswered = true;
    mLastAnswer = g_get_monotonic_time();
}

gboolean TPageWatch::OnLook(gpointer self) {
    auto* watch = static_cast<TPageWatch*>(self);
    gint64 const now = g_get_monotonic_time();
    bool const late = now - watch->mLastLook > 2 * static_cast<gint64>(kLookMs) * 1000;
    watch->mLastLook = now;
    // A look that comes late comes after a while in which the program itself stood still: what
    // the page said meanwhile may not be taken in yet, and the page is judged at the next look.
    if (late) return G_SOURCE_CONTINUE;
    TChildActivity::TLook const look = watch->mLook();
    unsigned const steps = watch->mSteps - watch->mStepsLooked;
    watch->mStepsLooked = watch->mSteps;
    // Without a process the web view is starting one.
    bool const idle = look.threads > 0 && look.working == 0 && look.milliseconds < kIdleMs;
    watch->mIdleLooks = steps == 0 && idle && watch->mStarting() ? watch->mIdleLooks + 1 : 0;
    gint64 const silence = watch->mAnswered ? (now - watch->mLastAnswer) / 1000 : 0;
    std::string seen;
    if (silence >= (watch->mCodeReady ? kSilenceMs : kCompilingSilenceMs))
        seen = "has not answered for " + std::to_string(silence / 1000) + " s (" +
               std::to_string(look.working) + " of its processes' " + std::to_string(look.threads) +
               " threads working, " + std::to_string(look.milliseconds) +
               " ms of processor time in the last " + std::to_string(kLookMs / 1000) + " s)";
    else if (watch->mIdleLooks >= kIdleLooks)
        seen = "has stopped in its start (no step for " + std::to_string(kIdleLooks * kLookMs / 1000) +
               " s, its processes idle, " + std::to_string(look.milliseconds) +
               " ms of processor time in the last " + std::to_string(kLookMs / 1000) + " s)";
    if (seen.empty()) return G_SOURCE_CONTINUE;
    watch->mTimer = 0;
    watch->mStuck(seen);
    return G_SOURCE_REMOVE;
}
