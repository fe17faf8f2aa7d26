#include "sdl/moviewindowprocess.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "buildconfig.h"
#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "sdl/movieinput.h"
#include "sdl/platformdata.h"

extern char** environ;

namespace {

constexpr char const* kUrlPrefix = "velmora://game";

bool IsFile(std::string const& path) {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string Env(char const* name) {
    char const* value = std::getenv(name);
    return value ? value : "";
}

std::string FolderOfRunningProgram() {
    std::vector<char> buffer(4096);
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return std::string();
    std::string path(buffer.data(), static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Kills the program that has not ended, and the processes it started (its process group, which
// is certainly still its own: the program has not been waited for).
void KillProgram(pid_t program) {
    kill(-program, SIGKILL);
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
}

}  // namespace

TMovieWindowProcess::TMovieWindowProcess(TPlatformData* platform) : mPlatform(platform) {}

TMovieWindowProcess::~TMovieWindowProcess() {
    if (mToChild >= 0) close(mToChild);
    if (mFromChild >= 0) close(mFromChild);
    if (mChild > 0) {
        // The closed pipe ends the program; it is waited for a moment, then ended.
        for (int i = 0; i < 100; ++i) {
            if (waitpid(mChild, nullptr, WNOHANG) == mChild) return;
            usleep(10000);
        }
        KillProgram(mChild);
    }
}

std::string TMovieWindowProcess::FindProgram() {
    std::string given = Env("VELMORA_MOVIE_PROGRAM");
    if (!given.empty()) return IsFile(given) ? given : std::string();
    std::string beside = FolderOfRunningProgram() + "/velmora-movie";
    if (IsFile(beside)) return beside;
    std::string built = std::string(VELMORA_BINARY_DIR) + "/ho/velmora-movie";
    return IsFile(built) ? built : std::string();
}

std::string TMovieWindowProcess::FindPlayer() {
    std::string given = Env("VELMORA_RUFFLE_DIR");
    std::string folder = given.empty()
                             ? std::string(VELMORA_SOURCE_DIR) + "/deps/ruffle/node_modules/@ruffle-rs/ruffle"
                             : given;
    return IsFile(folder + "/ruffle.js") ? folder : std::string();
}

std::string TMovieWindowProcess::Unavailable() const {
    char const* driver = SDL_GetCurrentVideoDriver();
    if (!driver || !mPlatform || !mPlatform->mWindow) return "the game has no window";
    if (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0)
        return std::string("no display (SDL's \"") + driver + "\" video driver)";
    if (Env("DISPLAY").empty() && Env("WAYLAND_DISPLAY").empty()) return "no display";
    return std::string();
}

bool TMovieWindowProcess::Initialise(str* reason) {
    if (!mTried) {
        mTried = true;
        mFailure = Unavailable();
        std::string program, player;
        if (mFailure.empty()) {
            program = FindProgram();
            if (program.empty()) mFailure = "the movie window program velmora-movie is missing";
        }
        if (mFailure.empty()) {
            player = FindPlayer();
            if (player.empty() && !Env("VELMORA_RUFFLE_DIR").empty())
                mFailure = "the Flash player (Ruffle) is missing: VELMORA_RUFFLE_DIR (" +
                           Env("VELMORA_RUFFLE_DIR") + ") must name the folder that holds its ruffle.js";
            else if (player.empty())
                mFailure = "the Flash player (Ruffle) is missing; tools/install-deps installs it";
        }
        if (mFailure.empty() && !Launch(program, player) && mFailure.empty())
            mFailure = "the movie window did not start";
    }
    // A program that has ended since (it found no display for GTK, say) is seen here.
    ReadPending();
    if (mFailure.empty() && mChild <= 0) mFailure = "the movie window has ended";
    if (!mFailure.empty() && reason) *reason = str(mFailure.c_str());
    return mFailure.empty();
}

bool TMovieWindowProcess::Launch(std::string const& program, std::string const& player) {
    int toChild[2], fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0) return false;
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return false;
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
        mFailure = std::string("the movie window program could not start: ") + std::strerror(failed);
        return false;
    }
    mChild = child;
    mToChild = toChild[1];
    mFromChild = fromChild[0];
    // The game reads and writes only what the pipes hold or take now.
    fcntl(mToChild, F_SETFL, fcntl(mToChild, F_GETFL) | O_NONBLOCK);
    fcntl(mFromChild, F_SETFL, fcntl(mFromChild, F_GETFL) | O_NONBLOCK);
    mLastWord = SDL_GetTicks();
    return true;
}

void TMovieWindowProcess::GiveUp(char const* why) {
    if (mChild <= 0) return;
    WriteDbg("Movie window: %s; movies play without it from now on", why);
    close(mToChild);
    close(mFromChild);
    mToChild = mFromChild = -1;
    mWaiting.clear();
    KillProgram(mChild);
    mChild = -1;
}

bool TMovieWindowProcess::Send(TMovieMessage const& message) {
    if (mChild <= 0) return false;
    mWaiting += EncodeMovieMessage(message);
    Flush();
    if (mChild > 0 && mWaiting.size() > kMaxWaitingBytes)
        GiveUp("its program has not read the game's messages");
    return mChild > 0;
}

void TMovieWindowProcess::Flush() {
    while (mChild > 0 && !mWaiting.empty()) {
        ssize_t n = write(mToChild, mWaiting.data(), mWaiting.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n <= 0) {
            GiveUp("its program has ended");
            return;
        }
        mWaiting.erase(0, static_cast<size_t>(n));
    }
}

void TMovieWindowProcess::Note(TMovieMessage const& event) {
    mLastWord = SDL_GetTicks();
    if (event.size() < 2 || event[0] != "event") return;
    std::string const& what = event[1];
    if (what == "beat") return;
    if (what == "close") {
        mCloseRequested = true;
        return;
    }
    if (event.size() == 3 && what == "read") {
        mRead.insert(event[2]);
        return;
    }
    if (event.size() == 3 && what == "went") {
        mGoneTo.insert(event[2]);
        return;
    }
    if (event.size() == 3 && what == "record") {
        mRecord = event[2];
        return;
    }
    if (event.size() == 5 && what == "failed") {
        mGivenUp[event[2]] = event[3];
        mRecord = event[4];
        return;
    }
    if (event.size() == 6 && what == "hidden") {
        // The player may have moved the movie window: the game's window goes where it was.
        SDL_Window* window = mPlatform ? mPlatform->mWindow : nullptr;
        bool const place = mAwaitingPlace && !mOverGame && window && !mPlatform->mFullscreen;
        mAwaitingPlace = false;
        if (place && std::atoi(event[4].c_str()) > 0)
            SDL_SetWindowPosition(window, std::atoi(event[2].c_str()), std::atoi(event[3].c_str()));
        return;
    }
    // The movie window's focus is the game's only while it stands in for the game's window (it
    // loses the focus to the game's window when a movie ends).
    if (what == "focus" && !mOverGame) return;
    static TLetterbox const kNoWindow;
    TLetterbox const* box = mPlatform ? mPlatform->GetLetterbox() : nullptr;
    TMovieInput::ToRawEvents(event, box ? *box : kNoWindow, &mInput);
}

void TMovieWindowProcess::ReadPending() {
    Flush();
    while (mChild > 0) {
        char buffer[65536];
        ssize_t n = read(mFromChild, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n <= 0) {
            GiveUp("its program has ended");
            break;
        }
        mReader.Feed(buffer, static_cast<size_t>(n));
        TMovieMessage got;
        while (mReader.Next(&got)) Note(got);
        if (mReader.IsBroken()) GiveUp("it sent a broken message");
    }
}

void TMovieWindowProcess::TakeInput(std::vector<TRawEvent>* out) {
    ReadPending();
    out->insert(out->end(), mInput.begin(), mInput.end());
    mInput.clear();
}

bool TMovieWindowProcess::TakeCloseRequest() {
    bool requested = mCloseRequested;
    mCloseRequested = false;
    return requested;
}

void TMovieWindowProcess::WarmUp() {
    // Started without waiting for it: the game goes on while the window and the player start.
    if (!mTried) {
        mTried = true;
        mFailure = Unavailable();
        std::string program = mFailure.empty() ? FindProgram() : std::string();
        std::string player = program.empty() ? std::string() : FindPlayer();
        // What is missing is told when a movie asks for the window.
        if (player.empty() || !Launch(program, player)) {
            mTried = false;
            return;
        }
    }
    Send({"warmup"});
}

str TMovieWindowProcess::GetUrlPrefix() const {
    return str(kUrlPrefix);
}

void TMovieWindowProcess::Serve(str const& path) {
    // What the program tells of an earlier file of that path is read first: it is not this one's.
    ReadPending();
    mRead.erase(path.c_str());
    mGoneTo.erase(path.c_str());
    mGivenUp.erase(path.c_str());
    Send({"serve", path.c_str()});
}

bool TMovieWindowProcess::HasRead(str const& path) {
    ReadPending();
    return mRead.count(path.c_str()) != 0;
}

bool TMovieWindowProcess::HasGoneTo(str const& path) {
    ReadPending();
    return mGoneTo.count(path.c_str()) != 0;
}

bool TMovieWindowProcess::HasGivenUp(str const& endPagePath, str* why) {
    ReadPending();
    auto const found = mGivenUp.find(endPagePath.c_str());
    if (found == mGivenUp.end()) return false;
    if (why) *why = str(found->second.c_str());
    return true;
}

uint32_t TMovieWindowProcess::GetSilence() {
    ReadPending();
    return mChild > 0 ? SDL_GetTicks() - mLastWord : 0;
}

void TMovieWindowProcess::Forget(str const& path) {
    mRead.erase(path.c_str());
    mGoneTo.erase(path.c_str());
    mGivenUp.erase(path.c_str());
    Send({"forget", path.c_str()});
}

void TMovieWindowProcess::GameFrame(int* x, int* y, int* width, int* height) const {
    *x = *y = *width = *height = 0;
    SDL_Window* window = mPlatform ? mPlatform->mWindow : nullptr;
    if (!window) return;
    if (mPlatform->mFullscreen) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) == 0) {
            *x = bounds.x;
            *y = bounds.y;
            *width = bounds.w;
            *height = bounds.h;
            return;
        }
    }
    SDL_GetWindowPosition(window, x, y);
    SDL_GetWindowSize(window, width, height);
}

void TMovieWindowProcess::ShowOverGameWindow() {
    int x, y, width, height;
    GameFrame(&x, &y, &width, &height);
    SDL_Window* window = mPlatform ? mPlatform->mWindow : nullptr;
    char const* title = window ? SDL_GetWindowTitle(window) : "";
    bool const fullscreen = mPlatform && mPlatform->mFullscreen;
    // Over the game from the show on: the focus the movie window takes as it shows is the game's.
    mOverGame = true;
    mAwaitingPlace = false;
    if (!Send({"show", title ? title : "", fullscreen ? "1" : "0", std::to_string(x), std::to_string(y),
               std::to_string(width), std::to_string(height)})) {
        mOverGame = false;
        return;
    }
    if (window) SDL_HideWindow(window);
}

bool TMovieWindowProcess::LoadMoviePage(str const& html, str const& moviePath, str const& endPagePath) {
    return Send({"load", html.c_str(), moviePath.c_str(), endPagePath.c_str()});
}

str TMovieWindowProcess::GetPageRecord() {
    ReadPending();
    return str(mRecord.c_str());
}

void TMovieWindowProcess::Refresh() {
    // Said again on every poll: one that the pipe has not taken yet says the same.
    if (!mWaiting.empty()) {
        Flush();
        return;
    }
    int x, y, width, height;
    GameFrame(&x, &y, &width, &height);
    bool const active = !mPlatform || mPlatform->mForeground;
    bool const fullscreen = mPlatform && mPlatform->mFullscreen;
    Send({"refresh", active ? "1" : "0", fullscreen ? "1" : "0", std::to_string(x), std::to_string(y),
          std::to_string(width), std::to_string(height)});
}

void TMovieWindowProcess::Hide() {
    SDL_Window* window = mPlatform ? mPlatform->mWindow : nullptr;
    mOverGame = false;
    // The game's window goes where the movie window was once the program tells.
    mAwaitingPlace = Send({"hide"});
    if (!window) return;
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    // The focus went to the movie window with the game's window: it comes back with it (without
    // a window manager nothing else gives it back, and the game would stay in the background).
    SDL_SetWindowInputFocus(window);
}
