// The movie window on this platform: the program velmora-movie (a GTK window with a WebKit web
// view and the Ruffle Flash player), started once a run and driven over a pair of pipes (see
// movieplayer/moviemessage.h). The game's window is hidden while the movie window shows, and
// the movie window's close comes back as the game's close request.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/movie/moviewindow.h"
#include "movieplayer/moviemessage.h"
#include "sdl/rawevent.h"

class TPlatformData;

class TMovieWindowProcess : public TMovieWindow {
public:
    // How long an answer may take (the player compiling its code holds the page for seconds on
    // a busy machine); a window that takes longer is given up.
    static constexpr int kAnswerTimeoutMs = 60000;
    static constexpr int kStartTimeoutMs = 30000;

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
    void ShowOverGameWindow() override;
    bool LoadHtml(str const& html) override;
    str EvalScript(str const& script) override;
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
    bool Send(TMovieMessage const& message);
    // Sends and waits for the answer; false (and the window given up) when none comes.
    bool Request(TMovieMessage const& message, TMovieMessage* reply);
    // Waits for the next answer (noting the events before it).
    bool Await(int timeoutMs, TMovieMessage* reply);
    // Reads what the program has sent; false (and the window given up) when it has ended.
    bool ReadAnswers(int timeoutMs);
    // Notes an event of the program: its close, a file read, or input for the game.
    void Note(TMovieMessage const& event);
    // Reads and notes what the program has sent, without waiting.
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
    bool mCloseRequested = false;
    std::vector<TRawEvent> mInput;
    // The served files a page has read.
    std::set<std::string> mRead;
    // The program was started and has not answered yet.
    bool mAwaitingStart = false;
    // The movie window is shown in place of the game's window.
    bool mOverGame = false;
};
