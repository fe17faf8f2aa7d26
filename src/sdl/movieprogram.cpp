#include "sdl/movieprogram.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace {

// How the program ended, where it has (not reaped yet, so that the pid is still the program's):
// " (exit status 1)", " (killed by signal 6)"; empty while it has not.
std::string HowItEnded(pid_t pid) {
    siginfo_t info;
    std::memset(&info, 0, sizeof info);
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != pid)
        return std::string();
    if (info.si_code == CLD_EXITED) return " (exit status " + std::to_string(info.si_status) + ")";
    return " (killed by signal " + std::to_string(info.si_status) + ")";
}

}  // namespace

std::unique_ptr<TMovieProgram> TMovieProgram::Start(std::string const& program, std::string const& player,
                                                    std::string* failure) {
    int toChild[2], fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0) {
        *failure = std::string("the movie window program could not start: ") + std::strerror(errno);
        return nullptr;
    }
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        *failure = std::string("the movie window program could not start: ") + std::strerror(errno);
        close(toChild[0]);
        close(toChild[1]);
        return nullptr;
    }
    // A movie window that ends must not end the game with it.
    signal(SIGPIPE, SIG_IGN);

    // The web view shows nothing through the software GL of a virtual display without these.
    std::vector<std::string> extra = {"WEBKIT_DISABLE_DMABUF_RENDERER=1",
                                      "WEBKIT_DISABLE_COMPOSITING_MODE=1"};
    struct stat info;
    if (stat("/dev/dri", &info) != 0) extra.push_back("LIBGL_ALWAYS_SOFTWARE=1");
    std::vector<char*> env;
    for (char** e = environ; e && *e; ++e) {
        bool replaced = false;
        for (std::string const& x : extra)
            if (std::strncmp(*e, x.c_str(), x.find('=') + 1) == 0) replaced = true;
        if (!replaced) env.push_back(*e);
    }
    for (std::string& x : extra) env.push_back(&x[0]);
    env.push_back(nullptr);
    std::string programArg = program, playerArg = player;
    char* argv[] = {&programArg[0], &playerArg[0], nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    pid_t child = -1;
    // A process group of its own: when the program has to be killed, its web view's processes
    // go with it (left behind, they would run the player on for seconds).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    int failed = posix_spawn(&child, program.c_str(), &actions, &attributes, argv, env.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    if (failed != 0) {
        close(toChild[1]);
        close(fromChild[0]);
        *failure = std::string("the movie window program could not start: ") + std::strerror(failed);
        return nullptr;
    }
    // The game reads and writes only what the pipes hold or take now.
    fcntl(toChild[1], F_SETFL, fcntl(toChild[1], F_GETFL) | O_NONBLOCK);
    fcntl(fromChild[0], F_SETFL, fcntl(fromChild[0], F_GETFL) | O_NONBLOCK);
    return std::unique_ptr<TMovieProgram>(new TMovieProgram(child, toChild[1], fromChild[0]));
}

TMovieProgram::TMovieProgram(pid_t pid, int toChild, int fromChild)
    : mPid(pid), mToChild(toChild), mFromChild(fromChild), mLastWord(SDL_GetTicks()) {}

TMovieProgram::~TMovieProgram() {
    ClosePipes();
    if (Reap() || mKilled) return;
    // The closed pipe ends the program; it is waited for a moment, then ended.
    for (int i = 0; i < 100; ++i) {
        usleep(10000);
        if (Reap()) return;
    }
    kill(-mPid, SIGKILL);
    kill(mPid, SIGKILL);
    waitpid(mPid, nullptr, 0);
}

void TMovieProgram::ClosePipes() {
    if (mToChild >= 0) close(mToChild);
    if (mFromChild >= 0) close(mFromChild);
    mToChild = mFromChild = -1;
    mWaiting.clear();
}

void TMovieProgram::End(std::string const& why) {
    if (mLoss.empty()) mLoss = why;
    ClosePipes();
    if (!mKilled && !mReaped) {
        // Its process group is certainly still its own: the program has not been reaped.
        kill(-mPid, SIGKILL);
        kill(mPid, SIGKILL);
        mKilled = true;
    }
    Reap();
}

bool TMovieProgram::Reap() {
    if (mReaped) return true;
    pid_t const reaped = waitpid(mPid, nullptr, WNOHANG);
    mReaped = reaped == mPid || (reaped < 0 && errno == ECHILD);
    return mReaped;
}

bool TMovieProgram::Send(TMovieMessage const& message) {
    if (!mLoss.empty()) return false;
    mWaiting += EncodeMovieMessage(message);
    Flush();
    if (mLoss.empty() && mWaiting.size() > kMaxWaitingBytes)
        End("did not read the game's messages and was ended");
    return mLoss.empty();
}

void TMovieProgram::Flush() {
    while (mLoss.empty() && !mWaiting.empty()) {
        ssize_t n = write(mToChild, mWaiting.data(), mWaiting.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n <= 0) {
            End("ended" + HowItEnded(mPid));
            return;
        }
        mWaiting.erase(0, static_cast<size_t>(n));
    }
}

void TMovieProgram::Read(std::vector<TMovieMessage>* out) {
    Flush();
    while (mLoss.empty()) {
        char buffer[65536];
        ssize_t n = read(mFromChild, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n <= 0) {
            End("ended" + HowItEnded(mPid));
            return;
        }
        mLastWord = SDL_GetTicks();
        mSpoken = true;
        mReader.Feed(buffer, static_cast<size_t>(n));
        TMovieMessage got;
        while (mReader.Next(&got)) out->push_back(std::move(got));
        if (mReader.IsBroken()) End("sent a broken message and was ended");
    }
}

uint32_t TMovieProgram::GetSilence() const {
    return SDL_GetTicks() - mLastWord;
}
