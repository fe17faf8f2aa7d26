#include "movieplayer/pagewatch.h"

#include <utility>

TPageWatch::TPageWatch(std::function<TChildActivity::TLook()> look, std::function<bool()> starting,
                       std::function<void(std::string const&)> stuck,
                       std::function<void(std::string const&)> note)
    : mLook(std::move(look)),
      mStarting(std::move(starting)),
      mStuck(std::move(stuck)),
      mNote(std::move(note)) {}

TPageWatch::~TPageWatch() {
    Disarm();
}

long long TPageWatch::Now() {
    return g_get_monotonic_time() / 1000;
}

void TPageWatch::Arm() {
    bool const looking = IsArmed();
    Disarm();
    mStepsLooked = mSteps;
    mIdleLooks = 0;
    TChildActivity::TLook const look = mLook();
    // What the page's thread did since the last look counts where the watch was looking; after a
    // while unwatched, the looks start afresh.
    if (looking)
        mSilence.Take(Now(), look.page);
    else
        mSilence.Restart(Now());
    mLastLook = g_get_monotonic_time();
    mTimer = g_timeout_add(kLookMs, &TPageWatch::OnLook, this);
}

void TPageWatch::Disarm() {
    if (mTimer != 0) g_source_remove(mTimer);
    mTimer = 0;
}

void TPageWatch::Step() {
    ++mSteps;
    mSilence.Answered(Now());
}

void TPageWatch::Beat() {
    mSilence.Answered(Now());
}

void TPageWatch::NewProcess() {
    mSilence.NewProcess(Now());
    mCodeReady = false;
}

gboolean TPageWatch::OnLook(gpointer self) {
    auto* watch = static_cast<TPageWatch*>(self);
    gint64 const now = g_get_monotonic_time();
    bool const late = now - watch->mLastLook > 2 * static_cast<gint64>(kLookMs) * 1000;
    watch->mLastLook = now;
    // A look that comes late comes after a while in which the program itself stood still: what
    // the page said meanwhile may not be taken in yet, and the page is judged at the next look
    // (which counts what its thread did since this one's time).
    if (late) return G_SOURCE_CONTINUE;
    TChildActivity::TLook const look = watch->mLook();
    watch->mSilence.Take(now / 1000, look.page);
    unsigned const steps = watch->mSteps - watch->mStepsLooked;
    watch->mStepsLooked = watch->mSteps;
    // Without a process the web view is starting one.
    bool const idle = look.threads > 0 && look.working == 0 && look.milliseconds < kIdleMs;
    watch->mIdleLooks = steps == 0 && idle && watch->mStarting() ? watch->mIdleLooks + 1 : 0;
    std::string const processes = std::to_string(look.working) + " of its processes' " +
                                  std::to_string(look.threads) + " threads working, " +
                                  std::to_string(look.milliseconds) + " ms of processor time in the last " +
                                  std::to_string(kLookMs / 1000) + " s";
    std::string note;
    std::string seen = watch->mSilence.Judge(now / 1000, !watch->mCodeReady, &note);
    if (!note.empty()) watch->mNote(note + "; " + processes);
    if (!seen.empty())
        seen += "; " + processes;
    else if (watch->mIdleLooks >= kIdleLooks)
        seen = "has stopped in its start (no step for " + std::to_string(kIdleLooks * kLookMs / 1000) +
               " s, its processes idle, " + std::to_string(look.milliseconds) +
               " ms of processor time in the last " + std::to_string(kLookMs / 1000) + " s)";
    if (seen.empty()) return G_SOURCE_CONTINUE;
    watch->mTimer = 0;
    watch->mStuck(seen);
    return G_SOURCE_REMOVE;
}
