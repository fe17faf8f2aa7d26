// A test program's files go to a temporary home, removed at its end, whoever runs it (the test
// command, CTest, a developer): the game's data and desktop folders and what the system libraries
// keep in the home (caches, settings, and the runtime folder of the sound server's client, which
// would else make a folder of its own in the temporary folder) never touch the user's own, nor
// another run's.
//
// The processes the program starts use the home too, and some outlive what started them: the
// movie window's web process ends a moment after the movie window's program, and may set up its
// sound and media caches meanwhile, which would make the home anew once it is gone. So the program
// adopts each process of its own that is left without its parent, and the home goes only once
// every one has ended.
#pragma once

#include <dirent.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

class TPrivateHome {
public:
    // How long the processes still running at the end have to end by themselves; those left
    // then are killed.
    static constexpr std::chrono::seconds kEndWait{10};

    TPrivateHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-home-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        mRoot = pattern;
        Point("HOME", "home");
        Point("XDG_DATA_HOME", "data");
        Point("XDG_CONFIG_HOME", "config");
        Point("XDG_CACHE_HOME", "cache");
        Point("XDG_DESKTOP_DIR", "desktop");
        Point("XDG_RUNTIME_DIR", "runtime");
        chmod((std::filesystem::path(mRoot) / "runtime").c_str(), 0700);
        prctl(PR_SET_CHILD_SUBREAPER, 1);
    }
    ~TPrivateHome() {
        if (mRoot.empty()) return;
        EndProcesses();
        std::error_code ignored;
        std::filesystem::remove_all(mRoot, ignored);
    }
    TPrivateHome(TPrivateHome const&) = delete;
    TPrivateHome& operator=(TPrivateHome const&) = delete;
    std::string const& Root() const { return mRoot; }

private:
    void Point(char const* variable, char const* folder) {
        std::filesystem::path const path = std::filesystem::path(mRoot) / folder;
        std::error_code ignored;
        std::filesystem::create_directories(path, ignored);
        setenv(variable, path.c_str(), 1);
    }

    // Waits until this program has no process left (its own, and those it adopted), killing
    // those still there after kEndWait.
    static void EndProcesses() {
        auto const until = std::chrono::steady_clock::now() + kEndWait;
        std::set<pid_t> killed;
        for (;;) {
            pid_t const pid = waitpid(-1, nullptr, WNOHANG);
            if (pid > 0 || (pid < 0 && errno == EINTR)) continue;
            if (pid < 0) return;  // none left
            if (std::chrono::steady_clock::now() >= until) KillChildren(&killed);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Kills this program's children that have not ended (by their pids, read from the system's
    // process list), with a line for each the first time.
    static void KillChildren(std::set<pid_t>* killed) {
        DIR* proc = opendir("/proc");
        if (!proc) return;
        while (dirent* entry = readdir(proc)) {
            pid_t const pid = static_cast<pid_t>(std::atoi(entry->d_name));
            if (pid <= 0) continue;
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::string line;
            if (!std::getline(stat, line)) continue;
            size_t const open = line.find('('), close = line.rfind(')');
            if (open == std::string::npos || close == std::string::npos) continue;
            char state = 0;
            long parent = 0;
            if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &parent) != 2) continue;
            if (parent != getpid() || state == 'Z') continue;
            // A child not yet waited for keeps its pid: the kill reaches no other process.
            if (killed->insert(pid).second)
                std::fprintf(
                    stderr, "The tests' process %d (%s) had not ended %lld s after the tests; it is killed\n",
                    pid, line.substr(open + 1, close - open - 1).c_str(),
                    static_cast<long long>(kEndWait.count()));
            kill(pid, SIGKILL);
        }
        closedir(proc);
    }

    std::string mRoot;
};
