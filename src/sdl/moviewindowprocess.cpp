#include "sdl/moviewindowprocess.h"

#include <SDL2/SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "buildconfig.h"
#include "core/base/debug.h"
#include "core/movie/flashhostdata.h"
#include "core/platform/platform.h"
#include "sdl/movieinput.h"
#include "sdl/platformdata.h"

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

}  // namespace

TMovieWindowProcess::TMovieWindowProcess(TPlatformData* platform) : mPlatform(platform) {}

TMovieWindowProcess::~TMovieWindowProcess() = default;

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

bool TMovieWindowProcess::StartFirst() {
    mFailure = Unavailable();
    if (mFailure.empty()) {
        mProgramPath = FindProgram();
        if (mProgramPath.empty()) mFailure = "the movie window program velmora-movie is missing";
    }
    if (mFailure.empty()) {
        mPlayerPath = FindPlayer();
        if (mPlayerPath.empty() && !Env("VELMORA_RUFFLE_DIR").empty())
            mFailure = "the Flash player (Ruffle) is missing: VELMORA_RUFFLE_DIR (" +
                       Env("VELMORA_RUFFLE_DIR") + ") must name the folder that holds its ruffle.js";
        else if (mPlayerPath.empty())
            mFailure = "the Flash player (Ruffle) is missing; tools/install-deps installs it";
    }
    return mFailure.empty() && Launch();
}

bool TMovieWindowProcess::Initialise(str* reason) {
    if (!mTried) {
        mTried = true;
        StartFirst();
    }
    // A program that has ended since (it found no display for GTK, say) is seen here.
    ReadPending();
    if (mFailure.empty() && !mProgram) mFailure = "the movie window has ended";
    if (!mFailure.empty() && reason) *reason = str(mFailure.c_str());
    return mFailure.empty();
}

bool TMovieWindowProcess::Launch() {
    mProgram = TMovieProgram::Start(mProgramPath, mPlayerPath, &mFailure);
    mShown = false;
    if (!mProgram) return false;
    ++mProgramNumber;
    return true;
}

void TMovieWindowProcess::Replace(std::string const& why) {
    mProgram->End(why);
    std::string const loss = mProgram->GetLoss();
    mLost[mProgramNumber] = loss;
    // Killed, it goes in a moment; it is reaped on a later look rather than waited for.
    if (!mProgram->Reap()) mEnding.push_back(std::move(mProgram));
    mProgram.reset();
    mShown = false;
    // A lost program tells no place: the game's window stays where it is.
    mAwaitingPlace = false;
    if (mReplacements >= kMaxReplacements) {
        WriteDbg(
            "Movie window: its program %s; it has been replaced %d times this session: movies play "
            "without it from now on",
            loss.c_str(), mReplacements);
        mFailure = "the movie window's program has been lost " + std::to_string(mReplacements + 1) +
                   " times this session; the last one " + loss;
        return;
    }
    ++mReplacements;
    int const left = kMaxReplacements - mReplacements;
    std::string const more = left == 0   ? std::string("no replacement left")
                             : left == 1 ? std::string("1 more replacement left")
                                         : std::to_string(left) + " more replacements left";
    WriteDbg("Movie window: its program %s; a new one starts (%s this session)", loss.c_str(), more.c_str());
    if (!Launch()) {
        WriteDbg("Movie window: %s; movies play without it from now on", mFailure.c_str());
        return;
    }
    // Straight to the new program: one lost on the way is replaced on a later look.
    for (std::string const& path : mServed) mProgram->Send({"serve", path});
    if (mWarmedUp) mProgram->Send({"warmup"});
}

bool TMovieWindowProcess::Send(TMovieMessage const& message) {
    if (!mProgram) return false;
    if (mProgram->Send(message)) return true;
    Replace(mProgram->GetLoss());
    return false;
}

void TMovieWindowProcess::Note(TMovieMessage const& event) {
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
    mEnding.erase(std::remove_if(mEnding.begin(), mEnding.end(),
                                 [](std::unique_ptr<TMovieProgram> const& lost) { return lost->Reap(); }),
                  mEnding.end());
    if (!mProgram) return;
    mGot.clear();
    mProgram->Read(&mGot);
    for (TMovieMessage const& got : mGot) Note(got);
    uint32_t const silence = Silence();
    if (!mProgram->GetLoss().empty())
        Replace(mProgram->GetLoss());
    else if (silence >= TFlashHostData::GetSilenceLimit())
        // One that is there says something every second: this one stands still (stopped, or
        // hung), and nothing it could say would come in time.
        Replace("said nothing for " + std::to_string(silence / 1000u) + " s and was ended");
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
        // What is missing is told when a movie asks for the window.
        if (!StartFirst()) {
            mTried = false;
            mFailure.clear();
            return;
        }
    }
    mWarmedUp = true;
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
    mServed.insert(path.c_str());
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
    return mProgram ? Silence() : 0;
}

uint32_t TMovieWindowProcess::Silence() const {
    uint32_t const silence = mProgram->GetSilence();
    // A program that has said nothing since it started is starting, not silent: beside three
    // movie window suites on two processors a new one took more than the silence limit to say its
    // first word. It has twice the limit, so that one that never comes up is still replaced.
    if (!mProgram->HasSpoken() && silence < 2 * TFlashHostData::GetSilenceLimit()) return 0;
    return silence;
}

uint32_t TMovieWindowProcess::GetProgram() const {
    return mProgram ? mProgramNumber : 0;
}

bool TMovieWindowProcess::HasLostProgram(uint32_t program, str* why) {
    ReadPending();
    if (mProgram && program == mProgramNumber) return false;
    auto const found = mLost.find(program);
    if (why) *why = str(found == mLost.end() ? "was never there" : found->second.c_str());
    return true;
}

void TMovieWindowProcess::Forget(str const& path) {
    mRead.erase(path.c_str());
    mGoneTo.erase(path.c_str());
    mGivenUp.erase(path.c_str());
    mServed.erase(path.c_str());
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
    mShown = true;
    if (window) SDL_HideWindow(window);
}

bool TMovieWindowProcess::LoadMoviePage(str const& html, str const& moviePath, str const& endPagePath) {
    // A program started since the show has no window on view to play the movie in.
    if (!mShown) return false;
    return Send({"load", html.c_str(), moviePath.c_str(), endPagePath.c_str()});
}

str TMovieWindowProcess::GetPageRecord() {
    ReadPending();
    return str(mRecord.c_str());
}

void TMovieWindowProcess::Refresh() {
    // Said again on every poll: one that the pipe has not taken yet says the same.
    if (!mProgram) return;
    if (mProgram->HasWaiting()) {
        mProgram->Flush();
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
    // The game's window goes where the movie window was once the program tells. A program started
    // since the show has nothing to hide.
    mAwaitingPlace = mShown && Send({"hide"});
    mShown = false;
    if (!window) return;
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    // The focus went to the movie window with the game's window: it comes back with it (without
    // a window manager nothing else gives it back, and the game would stay in the background).
    SDL_SetWindowInputFocus(window);
}
