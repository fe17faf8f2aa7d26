// The movie window on this platform: the program velmora-movie (a GTK window with a WebKit web
// view and the Ruffle Flash player), started once a run and driven over a pair of pipes (see
// movieplayer/moviemessage.h and movieplayer/movieplayer.h). The game never waits on it: what it
// sends goes out as the pipe takes it, and what the program tells is read without waiting,
// whenever the game looks. The game's window is hidden while the movie window shows, and the
// movie window's close comes back as the game's close request.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/movie/moviewindow.h"
#include "movieplayer/moviemessage.h"
#include "sdl/rawevent.h"

class TPlatformData;

class TMovieWindowProcess : public TMovieWindow {
public:
    // The most of the game's messages that may wait for the program to read them: a program that
    // reads nothing while that much piles up has stopped for good, and is given up.
    static constexpr size_t kMaxWaitingBytes = 8u * 1024u * 1024u;

    explicit TMovieWindowProcess(TPlatformData* platform);
    ~TMovieWindowProcess() override;
    TMovieWindowProcess(TMovieWindowProcess const&) = delete;
    TMovieWindowProcess& operator=(TMovieWindowProcess const&) = delete;

    // Where the program and the player's files are: $VELMORA_MOVIE_PROGRAM, else beside the
    // running program, else in the build tree; $VELMORA_RUFFLE_DIR, else deps/ruffle/ of the
    // source tree. Empty when not found.
    static std::string FindProgram();
    static std::string FindPlayer();

    bool Initialise(str* reason) override;
    void WarmUp() override;
    str GetUrlPrefix() const override;
    void Serve(str const& path) override;
    void Forget(str const& path) override;
    bool HasRead(str const& path) override;
    bool HasGoneTo(str const& path) override;
    bool HasGivenUp(str const& endPagePath, str* why) override;
    uint32_t GetSilence() override;
    void ShowOverGameWindow() override;
    bool LoadMoviePage(str const& html, str const& moviePath, str const& endPagePath) override;
    void Refresh() override;
    void Hide() override;
    bool IsAlive() const override { return mChild > 0; }
    str GetPageRecord() override;

    // Whether the player closed the movie window since the last call.
    bool TakeCloseRequest();
    // Appends the records of the keys and clicks the movie window passed on since the last call
    // (see sdl/movieinput.h), reading what its program has sent without waiting.
    void TakeInput(std::vector<TRawEvent>* out);
    // The movie window is shown in place of the game's window (hidden meanwhile).
    bool IsOverGame() const { return mOverGame; }

private:
    // Why no movie window can be had here; empty when one can be started.
    std::string Unavailable() const;
    bool Launch(std::string const& program, std::string const& player);
    // Sends as much of the message as the pipe takes now; the rest goes on later looks. False
    // (and the window given up) once the program has gone.
    bool Send(TMovieMessage const& message);
    // Writes what waits for the pipe, as far as it takes it now.
    void Flush();
    // Notes an event of the program: its close, a file read, the page's news, or input for the
    // game.
    void Note(TMovieMessage const& event);
    // Sends what waits, then reads and notes what the program has sent, without waiting.
    void ReadPending();
    void GiveUp(char const* why);
    // The game window's frame, in screen coordinates.
    void GameFrame(int* x, int* y, int* width, int* height) const;

    TPlatformData* mPlatform;
    bool mTried = false;
    std::string mFailure;
    pid_t mChild = -1;
    int mToChild = -1;
    int mFromChild = -1;
    TMovieMessageReader mReader;
    // The game's messages that the pipe has not taken yet.
    std::string mWaiting;
    bool mCloseRequested = false;
    std::vector<TRawEvent> mInput;
    // The served files a page has read, and those it went to.
    std::set<std::string> mRead;
    std::set<std::string> mGoneTo;
    // The movies given up, by their end pages, with what became of their pages.
    std::map<std::string, std::string> mGivenUp;
    // The latest record of the window's page.
    std::string mRecord;
    // SDL_GetTicks() when the program last said something (or was started).
    uint32_t mLastWord = 0;
    // The movie window is shown in place of the game's window.
    bool mOverGame = false;
    // Hidden, and the window's last place not told yet: the game's window goes there.
    bool mAwaitingPlace = false;
};
