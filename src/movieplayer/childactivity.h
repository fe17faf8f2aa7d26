// What the processes under this program (the web view's web and network processes, and whatever
// stands between them and the program, such as the sandbox's bwrap) are doing, read from /proc: the processor
// time their threads have used, and how many of them run, wait for a processor or wait on the disk right now.
// A process that works (starts, compiles the player's code, runs its page) has a thread that does, even where
// a busy machine gives it little time; one that waits on something that will not come has none, and uses next
// to no time. And what the thread that runs the page's script does: the web process's main thread (its id is
// the process's), its time on a processor and waiting for one, and its state; and how many of the process's
// other threads are ready to run, and how long they waited for a processor (the main thread waits on them
// at times). Over the movie window tests there was never more than one web process that had not ended;
// where there were more (one ending as its successor starts), their threads' times add up, and the state is
// the most working one's: a process that has ended, or sleeps, adds nothing.
#pragma once

#include <map>
#include <string>
#include <vector>

class TChildActivity {
public:
    // The name of the web process (as the kernel keeps it, cut to 15 characters).
    static constexpr char const* kWebProcessName = "WebKitWebProces";

    // What a thread did since the last look (all it did, at its first).
    struct TThread {
        // There is one (the web process runs).
        bool present = false;
        // Its time on a processor, and waiting for one.
        long long runningMs = 0;
        long long waitingMs = 0;
        // Its state as it is looked at: 'R' running or waiting to run, 'D' waiting on the disk,
        // 'S' asleep, 'T' stopped...
        char state = 0;
        // The other threads of its process: how many are ready to run (running or waiting for a
        // processor) as they are looked at, and their time waiting for a processor.
        int othersReady = 0;
        long long othersWaitingMs = 0;
    };

    struct TLook {
        // Their threads, and those that run, wait to run or wait on the disk now.
        int threads = 0;
        int working = 0;
        // The processor time they used since the last look (all of it, at the first).
        long long milliseconds = 0;
        // The thread that runs the page's script.
        TThread page;
    };

    TLook Take();

    // The processes under `root` (its children, theirs, and so on) in a table of processes by
    // their parents.
    static std::vector<int> DescendantsOf(int root, std::multimap<int, int> const& childrenByParent);

    // Reads a /proc/PID/stat line: the parent's id, the state letter and the name (where asked
    // for); false when the line is not one.
    static bool ParseStat(std::string const& statLine, int* parent, char* state, std::string* name = nullptr);
    // Reads a thread's /proc/.../stat line: its processor time, user and system, in nanoseconds.
    static bool ProcessorTimeOf(std::string const& statLine, long long* nanoseconds);
    // Reads a thread's /proc/.../schedstat line: its time on a processor and waiting for one, in
    // nanoseconds; false when the line is not one.
    static bool ParseSchedStat(std::string const& line, long long* running, long long* waiting);
    // Which of two state letters shows more work: running or waiting to run, then waiting on the
    // disk, then the others.
    static char MoreWorking(char one, char other);

private:
    // The processor time each thread had at the last look, by thread id; and the time the web
    // processes' threads had waited for a processor.
    std::map<int, long long> mSeen;
    std::map<int, long long> mWaitSeen;
};
