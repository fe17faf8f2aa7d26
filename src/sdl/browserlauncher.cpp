/*
 * Open checks the address's scheme and gives it to xdg-open as one argument, through the
 * replacement launcher when one is set and otherwise through SpawnDetached. That gets a process
 * from Spawn and leaves the wait for its end to a detached thread, so the caller goes on at once.
 * True from this path means the process started, not that the address was shown.
 */
#include "sdl/browserlauncher.h"

#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "core/base/debug.h"

extern char** environ;

namespace {

TBrowserLauncher::TLaunchFunction& LaunchFunction() {
    static TBrowserLauncher::TLaunchFunction launch;
    return launch;
}

bool HasPrefix(char const* text, char const* prefix) {
    return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

// Starts the handler and reaps it in the background so that it leaves no zombie.
bool SpawnDetached(std::vector<std::string> const& argv) {
    pid_t pid = TBrowserLauncher::Spawn(argv);
    if (pid < 0) return false;
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait before the child ends, so EINTR waits again.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace

bool TBrowserLauncher::IsAllowedUrl(char const* url) {
    if (!url) return false;
    return HasPrefix(url, "http://") || HasPrefix(url, "https://") || HasPrefix(url, "mailto:");
}

bool TBrowserLauncher::Open(char const* url) {
    if (!IsAllowedUrl(url)) {
        WriteDbg("OpenBrowser: refused to open \"%s\" (only http, https and mailto addresses)",
                 url ? url : "");
        return false;
    }
    std::vector<std::string> argv = {"xdg-open", url};
    bool started = LaunchFunction() ? LaunchFunction()(argv) : SpawnDetached(argv);
    if (!started) WriteDbg("OpenBrowser: cannot start xdg-open for \"%s\"", url);
    return started;
}

void TBrowserLauncher::SetLaunchFunction(TLaunchFunction launch) {
    LaunchFunction() = std::move(launch);
}

pid_t TBrowserLauncher::Spawn(std::vector<std::string> const& argv) {
    if (argv.empty()) return -1;
    std::vector<char*> args;
    // The pointers borrow argv's strings, which outlive the call; the null pushed after them ends
    // the list.
    for (auto const& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp returns its error number, which is why strerror gets the result and not errno.
    int error = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (error != 0) {
        WriteDbg("Cannot start %s: %s", args[0], std::strerror(error));
        return -1;
    }
    return pid;
}
