// Watches a page's start: it looks at it every couple of seconds, and a start that made no step
// (no load event, no file served, no word from the page) while the web view's processes were
// idle (none of their threads running, waiting to run or waiting on the disk as it looked, next to
// no processor time used), in two looks in a row, has stopped: it waits on something that will
// not come. A start that is only slow (a web process starting, or the player compiling its code,
// which takes 20 to 40 s on a busy machine) works all along and is left to finish.
#pragma once

#include <glib.h>

#include <functional>
#include <string>

#include "movieplayer/childactivity.h"

class TStartWatch {
public:
    // How often the start is looked at, and in how many looks in a row it is idle once it has
    // stopped.
    static constexpr guint kLookMs = 2000;
    static constexpr int kIdleLooks = 2;
    // The processor time, in milliseconds a look, below which the web view's processes may count
    // as idle: ones that wait use a few (their timers), one that works hundreds.
    static constexpr long long kIdleMs = 50;

    // stopped(what the looks saw) is called once the start has stopped; the watch is disarmed
    // then. look() tells what the web view's processes are doing.
    TStartWatch(std::function<TChildActivity::TLook()> look, std::function<void(std::string const&)> stopped);
    ~TStartWatch();
    TStartWatch(TStartWatch const&) = delete;
    TStartWatch& operator=(TStartWatch const&) = delete;

    // Looks at the start from now on (again from now, when it was looking already).
    void Arm();
    void Disarm();
    bool IsArmed() const { return mTimer != 0; }
    // The page's start made a step.
    void Step() { ++mSteps; }

private:
    static gboolean OnLook(gpointer self);

    std::function<TChildActivity::TLook()> mLook;
    std::function<void(std::string const&)> mStopped;
    guint mTimer = 0;
    unsigned mSteps = 0;
    unsigned mStepsLooked = 0;
    int mIdleLooks = 0;
};
