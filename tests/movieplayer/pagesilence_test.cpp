#include "movieplayer/pagesilence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TThread = TChildActivity::TThread;

// What the page's thread does in each look (two seconds) of a stretch.
TThread Asleep() {
    return {true, 0, 0, 'S'};
}
TThread Stopped() {
    return {true, 0, 0, 'T'};
}
TThread Running(long long ms, long long waiting = 0) {
    return {true, ms, waiting, 'R'};
}
TThread OnDisk() {
    return {true, 3, 0, 'D'};
}
TThread Gone() {
    return {};
}

struct TStretch {
    // Until then (milliseconds since the silence began).
    long long until;
    // What the thread does at each look then, and at every other look (where it is not the same).
    TThread thread;
    TThread other;
};

struct TCase {
    char const* what;
    // The silence begins with the web process's start (it has not answered), else with an answer.
    bool newProcess;
    bool compiling;
    std::vector<TStretch> stretches;
    // When the page is stuck (a look's time), and a part of why; 0 for never (within 90 s).
    long long stuckAt;
    char const* why;
    // When the page is noted as waited for, and a part of the note; 0 for never.
    long long notedAt;
    char const* note;
};

constexpr long long kLook = 2000;

// The limits as these cases have them in mind (a change of them changes the times below).
static_assert(TPageSilence::kSilenceMs == 8000 && TPageSilence::kCompilingSilenceMs == 30000 &&
              TPageSilence::kSpinMs == 6000 && TPageSilence::kCompilingSpinMs == 15000 &&
              TPageSilence::kStarvedMs == 60000);

TEST(PageSilence, ASilentPageIsStuckByWhatItsScriptsThreadDoes) {
    TThread const starved = Running(20, 1980);
    // One case a row or two: what, begins with the process's start, compiling, the stretches, stuck
    // at, why, noted at, the note.
    // clang-format off
    TCase const cases[] = {
        {"asleep", false, false, {{90000, Asleep(), Asleep()}},
         8000, ", its script's thread asleep or stopped", 0, ""},
        {"stopped", false, false, {{90000, Stopped(), Stopped()}}, 8000, "asleep or stopped", 0, ""},
        {"asleep as its player compiles its code", false, true, {{90000, Asleep(), Asleep()}},
         30000, "asleep or stopped", 0, ""},
        {"spinning on a quiet machine", false, false, {{90000, Running(2000), Running(2000)}},
         6000, ", its script's thread spinning: 6000 ms of processor time", 0, ""},
        {"spinning on a busy machine that gives it a quarter of a processor", false, false,
         {{90000, Running(500, 1500), Running(500, 1500)}},
         24000, "spinning: 6000 ms of processor time", 8000, ": its script's thread waits for a processor"},
        {"spinning as its player compiles its code", false, true, {{90000, Running(2000), Running(2000)}},
         16000, "spinning: 16000 ms", 0, ""},
        {"running half the time, asleep the rest", false, false,
         {{90000, {true, 1000, 0, 'S'}, {true, 1000, 0, 'S'}}}, 12000, "spinning", 8000, ""},
        {"starved: it waits for a processor", false, false, {{90000, starved, starved}},
         60000, ", starved beyond the bound of 60 s (600 ms running, 59400 ms waiting for a processor",
         8000, ": its script's thread waits for a processor"},
        // The kernel counts a wait once the thread has a processor again: at every other look the
        // thread has neither run nor waited, as far as the counts go, but it is ready to run.
        {"starved, its waits counted late", false, false, {{90000, Running(0, 0), Running(40, 3960)}},
         60000, "starved beyond the bound", 8000, "waits for a processor"},
        // A starved process's main thread waits on its starved threads much of the time.
        {"asleep while its process's threads wait for a processor", false, false,
         {{90000, {true, 10, 0, 'S', 6, 3000}, {true, 0, 0, 'S', 6, 0}}},
         60000, "starved beyond the bound",
         8000, ": its script's thread waits on its process's threads, which wait for a processor"},
        {"asleep while its process's threads waited for a processor", false, false,
         {{90000, {true, 0, 0, 'S', 0, 1000}, {true, 0, 0, 'S', 0, 1000}}},
         60000, "starved beyond the bound", 8000, "waits on its process's threads"},
        {"asleep while its process's threads do a little now and then", false, false,
         {{90000, {true, 0, 0, 'S', 0, 100}, {true, 0, 0, 'S', 0, 0}}}, 8000, "asleep or stopped", 0, ""},
        {"waiting on the disk", false, false, {{90000, OnDisk(), OnDisk()}},
         60000, "starved beyond the bound", 8000, ": its script's thread waits on the disk"},
        {"a long task on a busy machine", false, false, {{90000, Running(150, 1850), Running(150, 1850)}},
         60000, "starved beyond the bound", 8000, "waits for a processor"},
        {"starved, then asleep", false, false, {{20000, starved, starved}, {90000, Asleep(), Asleep()}},
         28000, "asleep or stopped", 8000, "waits for a processor"},
        {"starved, then spinning", false, false,
         {{30000, starved, starved}, {90000, Running(2000), Running(2000)}},
         36000, "spinning", 8000, "waits for a processor"},
        {"without a web process", true, true, {{90000, Gone(), Gone()}},
         60000, " since its web process started, starved beyond the bound", 30000,
         ": its web process is not there yet"},
        {"spinning before its first answer", true, true, {{90000, Running(2000), Running(2000)}},
         16000, "has not answered for 16 s since its web process started, its script's thread spinning", 0, ""},
        {"starting, then spinning before its first answer", true, true,
         {{6000, Gone(), Gone()}, {90000, Running(2000), Running(2000)}},
         22000, "since its web process started, its script's thread spinning", 0, ""},
        {"asleep before its first answer", true, true, {{90000, Asleep(), Asleep()}},
         30000, "since its web process started, its script's thread asleep", 0, ""},
        {"starved before its first answer", true, true, {{90000, starved, starved}},
         60000, "since its web process started, starved beyond the bound", 30000, "waits for a processor"},
    };
    // clang-format on
    for (TCase const& c : cases) {
        SCOPED_TRACE(c.what);
        TPageSilence silence;
        long long const start = 100000;
        silence.Restart(start);
        if (c.newProcess)
            silence.NewProcess(start);
        else
            silence.Answered(start);
        long long stuckAt = 0, notedAt = 0;
        std::string why, note;
        for (long long at = kLook; at <= 90000 && stuckAt == 0; at += kLook) {
            size_t stretch = 0;
            while (stretch + 1 < c.stretches.size() && c.stretches[stretch].until < at) ++stretch;
            silence.Take(start + at,
                         (at / kLook) % 2 ? c.stretches[stretch].thread : c.stretches[stretch].other);
            std::string noted;
            why = silence.Judge(start + at, c.compiling, &noted);
            if (!why.empty()) stuckAt = at;
            if (!noted.empty()) {
                EXPECT_EQ(0, notedAt) << "noted twice: " << note << " and " << noted;
                notedAt = at;
                note = noted;
            }
        }
        EXPECT_EQ(c.stuckAt, stuckAt) << why;
        EXPECT_NE(std::string::npos, why.find(c.why)) << why;
        EXPECT_EQ(c.notedAt, notedAt) << note;
        EXPECT_NE(std::string::npos, note.find(c.note)) << note;
        if (notedAt != 0) {
            EXPECT_NE(std::string::npos, note.find("; it is waited for, up to 60 s")) << note;
        }
    }
}

TEST(PageSilence, AnAnswerEndsTheSilence) {
    TPageSilence silence;
    silence.Restart(0);
    silence.NewProcess(0);
    EXPECT_FALSE(silence.HasAnswered());
    // Asleep for 7 s, an answer, asleep for 7 s more: never 8 s of it in one silence.
    long long at = 0;
    for (; at < 6000;) {
        at += kLook;
        silence.Take(at, Asleep());
        std::string note;
        EXPECT_EQ("", silence.Judge(at, false, &note));
    }
    silence.Answered(7000);
    EXPECT_TRUE(silence.HasAnswered());
    for (; at < 14000;) {
        at += kLook;
        silence.Take(at, Asleep());
        std::string note;
        EXPECT_EQ("", silence.Judge(at, false, &note)) << at;
    }
    // Of the look after the answer, only the second after it counts: 1 + 6 s so far.
    at += kLook;
    silence.Take(at, Asleep());
    std::string note;
    EXPECT_NE("", silence.Judge(at, false, &note)) << at;
}

TEST(PageSilence, ASpinningPageThatAnswersAtTimesIsNotStuck) {
    // A page whose script works for a second and a half and yields between (a long task, over and
    // over): its silences never add up.
    TPageSilence silence;
    silence.Restart(0);
    silence.Answered(0);
    for (long long at = kLook; at <= 60000; at += kLook) {
        silence.Take(at, Running(1800));
        silence.Answered(at);
        std::string note;
        EXPECT_EQ("", silence.Judge(at, false, &note)) << at;
        EXPECT_EQ("", note);
    }
}

TEST(PageSilence, LooksAfterAWhileUnwatchedStartAfresh) {
    // The watch was off for a minute (the page given up) before the next page comes in a new
    // process: its silence counts from the watch's new start, not from the process's end.
    TPageSilence silence;
    silence.Restart(0);
    silence.NewProcess(0);
    silence.Restart(60000);
    silence.Take(62000, Running(2000));
    std::string note;
    EXPECT_EQ("", silence.Judge(62000, true, &note));
    // What the thread did while unwatched is not counted: only the looks' own two seconds each.
    for (long long at = 64000; at < 60000 + TPageSilence::kCompilingSpinMs; at += kLook) {
        silence.Take(at, Running(2000));
        EXPECT_EQ("", silence.Judge(at, true, &note)) << at;
    }
    silence.Take(60000 + TPageSilence::kCompilingSpinMs, Running(2000));
    EXPECT_NE("", silence.Judge(60000 + TPageSilence::kCompilingSpinMs, true, &note));
}

}  // namespace
