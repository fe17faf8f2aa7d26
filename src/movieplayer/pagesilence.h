// Judges a page that has gone silent (no step, no beat) by what the thread that runs its script
// (the web process's main thread) does meanwhile, not by the wall clock alone: a busy machine can
// keep a page that works from answering for long, and a starved page and a spinning one look the
// same to a wall-clock limit. Look by look, the silence is split into the time that thread ran,
// waited for a processor, waited on the disk, and slept (or was stopped); a thread found ready to
// run as it is looked at was waiting for a processor meanwhile (the kernel counts a wait only once
// it is over), and one asleep while the other threads of its process are ready to run, or waited
// for a processor, waits on them (a starved process's main thread waits on its starved threads
// much of the time). A silent page is stuck
//  - asleep: its thread slept or was stopped for kSilenceMs of the silence (kCompilingSilenceMs
//    while its player compiles its code): it waits on something that will not come, or its
//    process is stopped;
//  - spinning: its thread used kSpinMs of processor time (kCompilingSpinMs while the player
//    compiles its code) with no answer: its script never yields. A page that only has a long
//    task uses far less; on a machine that gives it little, that takes long, and is waited for;
//  - starved beyond the bound: kStarvedMs of silence whatever its thread did. A thread that waits
//    for a processor, on its process's threads that do, or on the disk, is starved, not stuck: it is
//    waited for until then, so that a movie still ends by itself on a machine that never gives its
//    page enough.
// The silence counts from the page's last answer; before the web process has answered, from its
// start (a new web process that spins before it answers is stuck too).
#pragma once

#include <string>

#include "movieplayer/childactivity.h"

class TPageSilence {
public:
    // How long the page's thread may sleep in a silence, and while its player compiles its code
    // (on a busy machine the player's start holds the page still for many seconds).
    static constexpr long long kSilenceMs = 8000;
    static constexpr long long kCompilingSilenceMs = 30000;
    // The processor time the page's thread may use in a silence, and while the player compiles its
    // code. Measured on the web process's main thread over the movie window tests' silences of
    // pages that work (a silence of 1.5 s or more that ended with an answer): on a quiet machine
    // (two processors) a cold start of the player (its code compiling) used 0.8 s at most, in up to
    // 2.7 s; a movie's body going into the resting page and its start 0.4 s; with the machine loaded
    // (two suites at once beside busy loops on two processors) the silences lasted up to 10 s but
    // used no more (0.6 s, and 0.3 s); a new web process had used 0.75 s by its first answer. The
    // limits leave a wide margin over that, also for a slower machine. A page that spins uses them
    // up at the rate it gets a processor: on a quiet machine in 6 s (renewed at the look after, as
    // with a silence limit of 8 s), on a busy one later (measured: 17 s and 26 s).
    static constexpr long long kSpinMs = 6000;
    static constexpr long long kCompilingSpinMs = 15000;
    // How long a silent page whose thread is starved is waited for.
    static constexpr long long kStarvedMs = 60000;

    // The page answered (a step or a beat) at `now` (milliseconds of a monotonic clock).
    void Answered(long long now);
    bool HasAnswered() const { return mAnswered; }
    // A new web process takes the page's place at `now`: it has not answered yet.
    void NewProcess(long long now);
    // The looks start afresh at `now` (the page was not looked at for a while): what its thread
    // did before is not counted, and a page that has not answered yet is silent from now.
    void Restart(long long now);
    // What the page's thread did from the last look until `now`.
    void Take(long long now, TChildActivity::TThread const& thread);
    // Why the page is stuck at `now`, or empty; `compiling`: its player compiles its code. A page
    // waited for while starved gives *note (once a silence) for the record.
    std::string Judge(long long now, bool compiling, std::string* note);

private:
    // The silence starts afresh at `now`.
    void Silent(long long now);
    // The times of the silence, as "N ms running, N ms waiting for a processor, ...".
    std::string Times() const;

    bool mAnswered = false;
    // The silence's start (the last answer, or the web process's start), and the last look.
    long long mSince = 0;
    long long mLastLook = 0;
    // How the page's thread spent the silence, in milliseconds.
    long long mRunning = 0;
    long long mWaiting = 0;
    long long mOnThreads = 0;
    long long mOnDisk = 0;
    long long mAsleep = 0;
    // The time without a web process (it is starting).
    long long mMissing = 0;
    // The time taken as waiting for a processor that the thread's counts do not hold yet.
    long long mWaitToCome = 0;
    // The silence is noted as starved already.
    bool mNoted = false;
};
