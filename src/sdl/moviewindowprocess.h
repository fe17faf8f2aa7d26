// The movie window on this platform: the program velmora-movie (a GTK window with a WebKit web
// view and the Ruffle Flash player), started by the game and driven over a pair of pipes (see
// sdl/movieprogram.h, movieplayer/moviemessage.h and movieplayer/movieplayer.h). The game never
// waits on it: what it sends goes out as the pipe takes it, and what the program tells is read
// without waiting, whenever the game looks. A program that ends, or says nothing for the silence
// limit, is ended and replaced by a new one at once, a few times a session. The game's window is
// hidden while the movie window shows, and the movie window's close comes back as the game's
// close request.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/movie/moviewindow.h"
#include "movieplayer/moviemessage.h"
#include "sdl/movieprogram.h"
#include "sdl/rawevent.h"

class TPlatformData;

class TMovieWindowProcess : public TMovieWindow {
public:
    // How many times a session a lost program (one that ended, or said nothing for the silence
    // limit) is replaced by a new one; a program lost after that leaves the movies to the
    // stand-in.
    static constexpr int kMaxReplacements = 3;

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
    uint32_t GetProgram() const override;
    bool HasLostProgram(uint32_t program, str* why) override;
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
    // Finds the program and the player and starts the program; false (mFailure says why) when
    // it cannot.
    bool StartFirst();
    // Starts a program (the first, or one in place of a lost one); false, with mFailure, when it
    // could not start.
    bool Launch();
    // Sends the message to the program as far as the pipe takes it now (the rest goes on later
    // looks); false, and the program replaced, when it has been lost.
    bool Send(TMovieMessage const& message);
    // Notes an event of the program: its close, a file read, the page's news, or input for the
    // game.
    void Note(TMovieMessage const& event);
    // Reaps the programs lost before, sends what waits, then reads and notes what the program has
    // sent, without waiting: a program lost, or silent for the silence limit, is replaced.
    void ReadPending();
    // How long the program has said nothing, as the game weighs it (0 while it starts).
    uint32_t Silence() const;
    // The program is lost (why: how): it is ended and, within the session's replacements, a new
    // one starts at once, serving the files the game serves and warming up as the first did.
    void Replace(std::string const& why);
    // The game window's frame, in screen coordinates.
    void GameFrame(int* x, int* y, int* width, int* height) const;

    TPlatformData* mPlatform;
    bool mTried = false;
    std::string mFailure;
    std::string mProgramPath;
    std::string mPlayerPath;
    // The program of the moment, and its number (the programs are numbered from 1 as they start).
    std::unique_ptr<TMovieProgram> mProgram;
    uint32_t mProgramNumber = 0;
    // How each lost program was lost, by its number; the lost ones that have not gone yet.
    std::map<uint32_t, std::string> mLost;
    std::vector<std::unique_ptr<TMovieProgram>> mEnding;
    int mReplacements = 0;
    // The game warmed the window up: so is each program started in place of a lost one.
    bool mWarmedUp = false;
    // The paths served and not forgotten: a new program serves them too.
    std::set<std::string> mServed;
    bool mCloseRequested = false;
    std::vector<TRawEvent> mInput;
    // The served files a page has read, and those it went to.
    std::set<std::string> mRead;
    std::set<std::string> mGoneTo;
    // The movies given up, by their end pages, with what became of their pages.
    std::map<std::string, std::string> mGivenUp;
    // The latest record of the window's page (a lost program's last, until the new one tells).
    std::string mRecord;
    // The movie window is shown in place of the game's window.
    bool mOverGame = false;
    // The program of the moment shows the movie window (a program started since the show has
    // not shown it).
    bool mShown = false;
    // Hidden, and the window's last place not told yet: the game's window goes there.
    bool mAwaitingPlace = false;
    std::vector<TMovieMessage> mGot;
};
