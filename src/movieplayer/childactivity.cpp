/*
 * Measures what the processes started below this one have done since the last look, from the text
 * files under /proc. Take builds a table of children by parent, walks it down from its own process
 * and adds up the processor time of each thread found; for processes named kWebProcessName it also
 * reports waiting times and tells the main thread from the others. mSeen and mWaitSeen carry each
 * thread's totals from one call to the next, so results are differences, and a first call reports
 * all the time used so far.
 */
#include "movieplayer/childactivity.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// A file that cannot be opened gives an empty line, which the parsers refuse. A process that ends
// between listing and reading drops out that way.
std::string FirstLine(std::string const& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// The numeric entries of a /proc folder.
std::vector<int> Ids(std::string const& folder) {
    std::vector<int> ids;
    DIR* entries = opendir(folder.c_str());
    if (!entries) return ids;
    while (dirent* entry = readdir(entries))
        if (std::isdigit(static_cast<unsigned char>(entry->d_name[0])))
            ids.push_back(std::atoi(entry->d_name));
    closedir(entries);
    return ids;
}

}  // namespace

// Writes its results only on success. "12 (a) b) S 1" gives the name "a) b", the state S and the
// parent 1.
bool TChildActivity::ParseStat(std::string const& statLine, int* parent, char* state, std::string* name) {
    // "pid (name) state ppid ...": the name may hold blanks and parentheses, so the fields are
    // counted from the last ')'.
    size_t const open = statLine.find('(');
    size_t const close = statLine.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    std::istringstream fields(statLine.substr(close + 1));
    std::string letter;
    int id = 0;
    if (!(fields >> letter >> id) || letter.size() != 1) return false;
    *parent = id;
    *state = letter[0];
    if (name) *name = statLine.substr(open + 1, close - open - 1);
    return true;
}

bool TChildActivity::ProcessorTimeOf(std::string const& statLine, long long* nanoseconds) {
    size_t const close = statLine.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream fields(statLine.substr(close + 1));
    std::string field;
    long long user = 0;
    // From field 3 (the state) on: user and system time are fields 14 and 15, in clock ticks.
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number == 14) user = std::atoll(field.c_str());
        if (number == 15) {
            // With 100 ticks a second a tick is 10,000,000 ns, so 12 user and 3 system ticks make
            // 150,000,000 ns. The rate is asked for once, with 100 standing in if the system gives
            // none.
            static long const ticksPerSecond = sysconf(_SC_CLK_TCK) > 0 ? sysconf(_SC_CLK_TCK) : 100;
            *nanoseconds = (user + std::atoll(field.c_str())) * (1000000000LL / ticksPerSecond);
            return true;
        }
    }
    return false;
}

bool TChildActivity::ParseSchedStat(std::string const& line, long long* running, long long* waiting) {
    // "time on a processor, time waiting for one, time slices".
    std::istringstream fields(line);
    long long onProcessor = 0, forProcessor = 0;
    // On failure the results stay untouched; Take relies on this to keep a waiting time of 0 when
    // it falls back to ticks.
    if (!(fields >> onProcessor >> forProcessor) || onProcessor < 0 || forProcessor < 0) return false;
    *running = onProcessor;
    *waiting = forProcessor;
    return true;
}

// R wins over D, and D over the rest: S and R give R. Otherwise the first state stays, unless it
// is 0, which means none seen yet.
char TChildActivity::MoreWorking(char one, char other) {
    for (char const letter : {'R', 'D'})
        if (one == letter || other == letter) return letter;
    return one != 0 ? one : other;
}

// The root itself is not in the result. The order is that of the walk, not of the ids.
std::vector<int> TChildActivity::DescendantsOf(int root, std::multimap<int, int> const& childrenByParent) {
    std::vector<int> found;
    std::vector<int> parents = {root};
    while (!parents.empty()) {
        int const parent = parents.back();
        parents.pop_back();
        auto const [first, last] = childrenByParent.equal_range(parent);
        for (auto child = first; child != last; ++child) {
            // A table read while processes come and go may hold a loop; each process counts once.
            if (child->second == root || std::find(found.begin(), found.end(), child->second) != found.end())
                continue;
            found.push_back(child->second);
            parents.push_back(child->second);
        }
    }
    return found;
}

TChildActivity::TLook TChildActivity::Take() {
    std::multimap<int, int> childrenByParent;
    for (int process : Ids("/proc")) {
        int parent = 0;
        char state = 0;
        if (ParseStat(FirstLine("/proc/" + std::to_string(process) + "/stat"), &parent, &state))
            childrenByParent.emplace(parent, process);
    }
    std::map<int, long long> now;
    std::map<int, long long> waitNow;
    TLook look;
    long long used = 0;
    long long pageRunning = 0, pageWaiting = 0, othersWaiting = 0;
    for (int process : DescendantsOf(static_cast<int>(getpid()), childrenByParent)) {
        std::string const folder = "/proc/" + std::to_string(process);
        std::string name;
        int parent = 0;
        char processState = 0;
        // A web process that has ended runs no script.
        bool const web = ParseStat(FirstLine(folder + "/stat"), &parent, &processState, &name) &&
                         name == kWebProcessName && processState != 'Z' && processState != 'X';
        for (int thread : Ids(folder + "/task")) {
            std::string const task = folder + "/task/" + std::to_string(thread);
            std::string const stat = FirstLine(task + "/stat");
            int unused = 0;
            char state = 0;
            if (!ParseStat(stat, &unused, &state)) continue;
            // Counted before the times are read, so a thread whose times cannot be had still shows
            // here.
            ++look.threads;
            if (state == 'R' || state == 'D') ++look.working;
            // Where the kernel keeps no scheduling times, the processor time of the thread's stat
            // (and no time waiting for a processor).
            long long nanoseconds = 0, waiting = 0;
            if (!ParseSchedStat(FirstLine(task + "/schedstat"), &nanoseconds, &waiting) &&
                !ProcessorTimeOf(stat, &nanoseconds))
                continue;
            now[thread] = nanoseconds;
            auto const seen = mSeen.find(thread);
            // A thread not seen before counts from 0, so all its time is taken as new.
            long long const before = seen == mSeen.end() ? 0 : seen->second;
            // A total below the last one, as when an id has passed to a new thread, adds nothing.
            if (nanoseconds > before) used += nanoseconds - before;
            if (!web) continue;
            waitNow[thread] = waiting;
            auto const waited = mWaitSeen.find(thread);
            long long const waitedBefore = waited == mWaitSeen.end() ? 0 : waited->second;
            // On Linux the main thread has the id of its process.
            if (thread != process) {
                if (state == 'R') ++look.page.othersReady;
                othersWaiting += std::max(0LL, waiting - waitedBefore);
                continue;
            }
            // The web process's main thread, which runs the page's script.
            look.page.present = true;
            // Several web processes are merged into one answer: the busiest state, and the sums of
            // their times.
            look.page.state = MoreWorking(look.page.state, state);
            pageRunning += std::max(0LL, nanoseconds - before);
            pageWaiting += std::max(0LL, waiting - waitedBefore);
        }
    }
    // The new tables replace the old ones whole, so threads that have ended are forgotten.
    mSeen.swap(now);
    mWaitSeen.swap(waitNow);
    // Divided only after adding up: two threads of 0.6 ms each give 1, where dividing each first
    // would give 0.
    look.milliseconds = used / 1000000;
    look.page.runningMs = pageRunning / 1000000;
    look.page.waitingMs = pageWaiting / 1000000;
    look.page.othersWaitingMs = othersWaiting / 1000000;
    return look;
}
