// One run of the movie window's program, velmora-movie (see movieplayer/movieplayer.h), and the
// pair of pipes the game speaks to it over: what the game sends goes out as the pipe takes it, and
// what the program tells is read without waiting. A program that is lost (it ended, sent a broken
// message or left the game's messages unread, or its owner gives it up) is ended at once: its
// process group is killed, and it is reaped as it goes, never waited for.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "movieplayer/moviemessage.h"

class TMovieProgram {
public:
    // The most of the game's messages that may wait for the program to read them: a program that
    // reads nothing while that much piles up has stopped for good, and is lost.
    static constexpr size_t kMaxWaitingBytes = 8u * 1024u * 1024u;

    // Starts the program (a process group of its own) with the player's folder as its argument;
    // null, with *failure, when it cannot start.
    static std::unique_ptr<TMovieProgram> Start(std::string const& program, std::string const& player,
                                                std::string* failure);
    // A program still there is told to end by its closed pipe, waited for a moment and then
    // killed (the game ends); a lost one is not waited for.
    ~TMovieProgram();
    TMovieProgram(TMovieProgram const&) = delete;
    TMovieProgram& operator=(TMovieProgram const&) = delete;

    // Queues the message and sends as much of what waits as the pipe takes now; false once the
    // program is lost.
    bool Send(TMovieMessage const& message);
    // Sends what waits, as far as the pipe takes it now.
    void Flush();
    bool HasWaiting() const { return !mWaiting.empty(); }
    // Sends what waits, then appends the whole messages the program has sent, without waiting.
    void Read(std::vector<TMovieMessage>* out);
    // How long, in milliseconds, the program has said nothing (since its start at most).
    uint32_t GetSilence() const;
    // Whether it has said anything yet: until then it is starting.
    bool HasSpoken() const { return mSpoken; }
    // How the program was lost ("ended (killed by signal 9)", "sent a broken message and was
    // ended"); empty while it is not.
    std::string const& GetLoss() const { return mLoss; }
    // Gives the program up for that reason (unless it is lost already) and ends it: its pipes
    // close and its process group is killed.
    void End(std::string const& why);
    // Reaps the ended program, without waiting; true once it has gone.
    bool Reap();

private:
    TMovieProgram(pid_t pid, int toChild, int fromChild);
    void ClosePipes();

    pid_t mPid;
    int mToChild;
    int mFromChild;
    bool mKilled = false;
    bool mReaped = false;
    std::string mLoss;
    TMovieMessageReader mReader;
    // The game's messages that the pipe has not taken yet.
    std::string mWaiting;
    // SDL_GetTicks() when the program last said something (or was started).
    uint32_t mLastWord;
    bool mSpoken = false;
};
