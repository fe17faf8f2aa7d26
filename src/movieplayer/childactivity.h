// What the processes under this program (the web view's web and network processes, and whatever
// stands between them and the program, such as the sandbox's bwrap) are doing, read from /proc: the processor
// time their threads have used, and how many of them run, wait for a processor or wait on the disk right now.
// A process that works (starts, compiles the player's code, runs its page) has a thread that does, even where
// a busy machine gives it little time; one that waits on something that will not come has none, and uses next
// to no time.
#pragma once

#include <map>
#include <string>
#include <vector>

class TChildActivity {
public:
    struct TLook {
        // Their threads, and those that run, wait to run or wait on the disk now.
        int threads = 0;
        int working = 0;
        // The processor time they used since the last look (all of it, at the first).
        long long milliseconds = 0;
    };

    TLook Take();

    // The processes under `root` (its children, theirs, and so on) in a table of processes by
    // their parents.
    static std::vector<int> DescendantsOf(int root, std::multimap<int, int> const& childrenByParent);

    // Reads a /proc/PID/stat line: the parent's id and the state letter; false when the line is
    // not one.
    static bool ParseStat(std::string const& statLine, int* parent, char* state);
    // Reads a thread's /proc/.../stat line: its processor time, user and system, in nanoseconds.
    static bool ProcessorTimeOf(std::string const& statLine, long long* nanoseconds);
    // Reads a thread's /proc/.../schedstat line: its time on a processor, in nanoseconds; false
    // when the line is not one.
    static bool ParseSchedStat(std::string const& line, long long* nanoseconds);

private:
    // The processor time each thread had at the last look, by thread id.
    std::map<int, long long> mSeen;
};
