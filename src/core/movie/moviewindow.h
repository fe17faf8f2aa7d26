// The platform's movie window: a borderless window with a web view that plays Flash movies,
// placed over the game's window. The platform layer provides it (TPlatformServices::
// GetMovieWindow); the movie host drives it. Its pages read files through URLs made of
// GetUrlPrefix() and the file's path; only the files served through Serve can be read. The game
// never waits on it: what its page does comes as news that the window has had so far. The window's
// pages play in a program of its own (or the like): one that the window loses (it ended, or said
// nothing for the silence limit) is replaced by a new one, with a new number, a few times a run; a
// movie shown by a lost program cannot play on.
#pragma once

#include <cstdint>

#include "core/base/str.h"

class TMovieWindow {
public:
    virtual ~TMovieWindow() = default;

    // Makes the window ready (asked before each movie); false, with the reason, when it cannot
    // play movies (none can be had here, or it has lost its program once more than it replaces
    // one).
    virtual bool Initialise(str* reason) = 0;
    // Starts the window and the player early and hidden, so that the first movie shows at once.
    virtual void WarmUp() = 0;
    virtual str GetUrlPrefix() const = 0;
    // Lets the pages read the file at this path, or no longer.
    virtual void Serve(str const& path) = 0;
    virtual void Forget(str const& path) = 0;
    // Whether a page has read the file at this path since it was served. The movie's file read:
    // the page has started the movie.
    virtual bool HasRead(str const& path) = 0;
    // Whether a page has gone to the file at this path since it was served: the loader goes to
    // the movie's end page once the movie is over.
    virtual bool HasGoneTo(str const& path) = 0;
    // Whether the window has given up the movie's page that goes to this end page, since the end
    // page was served (the page stuck, or lost its web process, once more than the window renews
    // one): the movie cannot go on. *why says what became of the page.
    virtual bool HasGivenUp(str const& endPagePath, str* why) = 0;
    // How long, in milliseconds, the window has said nothing: one that is there says something
    // every second. 0 where the window does not tell.
    virtual uint32_t GetSilence() = 0;
    // Shows the window over the game's window (same title, same frame or full screen) and
    // hides the game's window.
    virtual void ShowOverGameWindow() = 0;
    // Loads the page of a movie, which plays the movie's file and goes to the end page once the
    // movie is over; false when the window did not take it (its program of the moment started
    // after the show, say).
    virtual bool LoadMoviePage(str const& html, str const& moviePath, str const& endPagePath) = 0;
    // Redraws the window; shows it while the game is in front and hides it otherwise.
    virtual void Refresh() = 0;
    // Hides the window and shows the game's window again (windowed: where the movie window
    // was last); the web view goes back to a black page.
    virtual void Hide() = 0;
    // The number of the window's program of the moment, which plays the pages shown from now on;
    // 0 when it has none.
    virtual uint32_t GetProgram() const = 0;
    // Whether the window has lost its program of that number (it ended, or said nothing for the
    // silence limit): the movie it showed cannot play on. *why says how ("ended", "said nothing for
    // 30 s and was ended").
    virtual bool HasLostProgram(uint32_t program, str* why) = 0;
    // What the window's page has gone through lately (its states, loads and the files it read),
    // for the log when a movie does not play to its end; empty when the window keeps no record.
    virtual str GetPageRecord() = 0;
};
