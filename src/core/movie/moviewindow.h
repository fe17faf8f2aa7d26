// The platform's movie window: a borderless window with a web view that plays Flash movies,
// placed over the game's window. The platform layer provides it (TPlatformServices::
// GetMovieWindow); the movie host drives it. Its pages read files through URLs made of
// GetUrlPrefix() and the file's path; only the files served through Serve can be read.
#pragma once

#include "core/base/str.h"

class TMovieWindow {
public:
    virtual ~TMovieWindow() = default;

    // Makes the window ready (once a run); false, with the reason, when it cannot play movies.
    virtual bool Initialise(str* reason) = 0;
    // Starts the window and the player early and hidden, so that the first movie shows at once.
    virtual void WarmUp() = 0;
    virtual str GetUrlPrefix() const = 0;
    // Lets the pages read the file at this path, or no longer.
    virtual void Serve(str const& path) = 0;
    virtual void Forget(str const& path) = 0;
    // Whether a page has read the file at this path since it was served (without waiting: what
    // the window has said so far). The movie's file read: the page has started the movie.
    virtual bool HasRead(str const& path) = 0;
    // Shows the window over the game's window (same title, same frame or full screen) and
    // hides the game's window.
    virtual void ShowOverGameWindow() = 0;
    // Loads an HTML text into the web view; false when the window did not take it.
    virtual bool LoadHtml(str const& html) = 0;
    // The value of a JavaScript expression in the page, as text (empty on an error).
    virtual str EvalScript(str const& script) = 0;
    // Redraws the window; shows it while the game is in front and hides it otherwise.
    virtual void Refresh() = 0;
    // Hides the window and shows the game's window again (windowed: where the movie window
    // was last); the web view goes back to a black page.
    virtual void Hide() = 0;
    // False once the window has failed (its program ended or stopped answering).
    virtual bool IsAlive() const = 0;
    // What the window's page has gone through lately (its states, loads and the files it read),
    // for the log when a page does not start its movie; empty when the window keeps no record.
    virtual str GetPageRecord() = 0;
};
