// Plays one Flash movie over the game, in the platform's movie window: a page that embeds the
// loader movie, which plays the movie and then goes to a blank end page; the host learns the end
// from what the window has told of its page whenever it is polled, never waiting on it. Where no movie window
// can play (no display, no player), the host shows the game's window black for as long as the movie's frames
// take at the loader's rate, and then reports the movie as ended, exactly as a played movie ends. While a
// movie plays the window manager draws no frames.
#pragma once

#include <cstdint>

#include "core/base/str.h"

class TFlashHostData;

// True while a movie plays: the event pump then ignores Alt+Return.
extern bool gbFlashPlaying;

class TFlashHost {
public:
    // Shows the movie window at once when the movie exists and is a Flash movie.
    explicit TFlashHost(char const* file);
    ~TFlashHost();
    TFlashHost(TFlashHost const&) = delete;
    TFlashHost& operator=(TFlashHost const&) = delete;

    // Starts the movie (loop, translate the movie's texts, let input through); false when
    // the host is not valid or, in the movie window, the loader or the end page could not be
    // written (the reason is logged).
    bool Start(bool loop, bool translate, bool allowInput);
    // False when not valid, not started, stopped, when the movie's time has run out, or when the
    // movie cannot play on (its page did not start it in time, the window gave its page up, the
    // window fell silent or lost the program that showed the movie; one line says so). Callers
    // poll it once per turn of their loop.
    bool IsPlaying();
    // Ends the movie at once (a skip) and lets the engine draw again; the movie window stays
    // until the host is deleted.
    void Stop();

    str const& GetFile() const { return mFile; }
    bool IsValid() const;
    // Whether the movie was started with its texts translated (the strings file filled).
    bool IsTranslating() const;
    // Whether the movie plays in the platform's movie window (else in the black stand-in).
    bool IsInMovieWindow() const;
    // How long the stand-in shows the movie, in milliseconds.
    uint32_t GetDuration() const;
    // The temporary files of a started movie: 0 the loader, 1 the strings, 2 the end page.
    str GetTemporaryPath(int which) const;

private:
    str mFile;
    TFlashHostData* mData = nullptr;
};
