/*
 * Polls the web view's processes from a GLib timer and reports through mStopped once enough looks
 * in a row find no step and idle processes. Arm() sets the step count that OnLook() compares with,
 * and a single busy look starts the count of idle ones again.
 */
#include "movieplayer/startwatch.h"

#include <utility>

TStartWatch::TStartWatch(std::function<TChildActivity::TLook()> look,
                         std::function<void(std::string const&)> stopped)
    : mLook(std::move(look)), mStopped(std::move(stopped)) {}

TStartWatch::~TStartWatch() {
    Disarm();
}

void TStartWatch::Arm() {
    Disarm();
    mStepsLooked = mSteps;
    mIdleLooks = 0;
    mLook();
    mTimer = g_timeout_add(kLookMs, &TStartWatch::OnLook, this);
}

void TStartWatch::Disarm() {
    if (mTimer != 0) g_source_remove(mTimer);
    mTimer = 0;
}

gboolean TStartWatch::OnLook(gpointer self) {
    auto* watch = static_cast<TStartWatch*>(self);
    TChildActivity::TLook const look = watch->mLook();
    unsigned const steps = watch->mSteps - watch->mStepsLooked;
    watch->mStepsLooked = watch->mSteps;
    // Without a process the web view is starting one.
    bool const idle = steps == 0 && look.threads > 0 && look.working == 0 && look.milliseconds < kIdleMs;
    if (!idle) {
        watch->mIdleLooks = 0;
        return G_SOURCE_CONTINUE;
    }
    if (++watch->mIdleLooks < kIdleLooks) return G_SOURCE_CONTINUE;
    // Cleared before the call, as returning G_SOURCE_REMOVE ends this timer: mStopped may then arm
    // the watch again without Disarm() removing the source that is still running.
    watch->mTimer = 0;
    watch->mStopped("no step for " + std::to_string(kIdleLooks * kLookMs / 1000) +
                    " s, its processes idle, " + std::to_string(look.milliseconds) +
                    " ms of processor time in the last " + std::to_string(kLookMs / 1000) + " s");
    return G_SOURCE_REMOVE;
}
