/*
 * A repeating high-priority timer measures the gap between its own ticks and reports one that is
 * too long.
 */
#include "movieplayer/loopwatch.h"

#include <utility>

TLoopWatch::TLoopWatch(std::function<void(gint64 ms)> stood)
    : mStood(std::move(stood)), mLastTick(g_get_monotonic_time()) {
    // Above the loop's other sources: it runs whenever the loop does.
    mTimer = g_timeout_add_full(G_PRIORITY_HIGH, kTickMs, &TLoopWatch::OnTick, this, nullptr);
}

TLoopWatch::~TLoopWatch() {
    if (mTimer != 0) g_source_remove(mTimer);
}

gboolean TLoopWatch::OnTick(gpointer self) {
    auto* watch = static_cast<TLoopWatch*>(self);
    gint64 const now = g_get_monotonic_time();
    // Ticks 1500 ms apart give 1300, which is told; 1200 ms apart give 1000, which is not.
    gint64 const stood = (now - watch->mLastTick) / 1000 - kTickMs;
    watch->mLastTick = now;
    if (stood > kStillMs) watch->mStood(stood);
    return G_SOURCE_CONTINUE;
}
