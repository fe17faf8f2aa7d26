// Watches the page on view for its whole time there: its start, its movie and its rest between
// movies. It looks at the page every couple of seconds, and a page is stuck when
//  - it has fallen silent (it made neither a step nor the beat its script posts every second,
//    every two in a hidden window) and what the thread that runs its script did meanwhile says it
//    will not answer (TPageSilence): that thread slept or was stopped for the silence limit, or
//    used up a limit of processor time (the page spins), or the silence outlasted the long bound
//    that a starved page (its thread waiting for a processor or on the disk) is waited for. The
//    limits are longer while the page's player compiles its code (from the page's load until its
//    player has loaded a movie). A page waited for as starved is noted, once a silence. Before a web
//    process has answered, its silence counts from its start;
//  - or its start has stopped: in kIdleLooks looks in a row it made no step (a load event, a file
//    served, a word from the page other than its beat) while the web view's processes were idle
//    (none of their threads running, waiting to run or waiting on the disk as it looked, next to
//    no processor time used). It waits on something that will not come. A start that is only
//    slow (a web process starting, the player compiling its code) works all along and is left to
//    finish.
#pragma once

#include <glib.h>

#include <functional>
#include <string>

#include "movieplayer/childactivity.h"
#include "movieplayer/pagesilence.h"

class TPageWatch {
public:
    // How often the page is looked at, and in how many looks in a row a stopped start is idle.
    static constexpr guint kLookMs = 2000;
    static constexpr int kIdleLooks = 2;
    // The processor time, in milliseconds a look, below which the web view's processes may count
    // as idle: ones that wait use a few (their timers), one that works hundreds.
    static constexpr long long kIdleMs = 50;

    // look() tells what the web view's processes are doing; starting() whether the page's start
    // is going on (its movie not read yet, or its player not ready). stuck(what the looks saw) is
    // called once the page is stuck; the watch is disarmed then, and stuck() arms it again or not.
    // note(what the looks saw) tells of a silent page that is waited for.
    TPageWatch(std::function<TChildActivity::TLook()> look, std::function<bool()> starting,
               std::function<void(std::string const&)> stuck, std::function<void(std::string const&)> note);
    ~TPageWatch();
    TPageWatch(TPageWatch const&) = delete;
    TPageWatch& operator=(TPageWatch const&) = delete;

    // Looks at the page from now on, its start afresh (again from now, when it was looking).
    void Arm();
    void Disarm();
    bool IsArmed() const { return mTimer != 0; }
    // The page moved on (a step), or its script said it is there (a beat).
    void Step();
    void Beat();
    // A page loads: its player compiles its code. Its player has loaded a movie: the code is ready.
    void NewPage() { mCodeReady = false; }
    void CodeReady() { mCodeReady = true; }
    // A new web process takes the page's place: it has not answered yet.
    void NewProcess();

private:
    static gboolean OnLook(gpointer self);
    // The time of the monotonic clock, in milliseconds.
    static long long Now();

    std::function<TChildActivity::TLook()> mLook;
    std::function<bool()> mStarting;
    std::function<void(std::string const&)> mStuck;
    std::function<void(std::string const&)> mNote;
    guint mTimer = 0;
    // When the page was last looked at (g_get_monotonic_time).
    gint64 mLastLook = 0;
    unsigned mSteps = 0;
    unsigned mStepsLooked = 0;
    int mIdleLooks = 0;
    TPageSilence mSilence;
    bool mCodeReady = false;
};
