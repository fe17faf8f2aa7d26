// The keys and clicks the movie window passes on to the game. While a movie plays, the movie
// window has the keyboard and the mouse; the keys that skip a movie (Escape, Enter, Space) and
// left clicks reach the game as well, as events of the movie window's program (see
// movieplayer/moviemessage.h). Here they become the records the game's own window would have
// given for them, so the game handles them exactly as on its own window.
#pragma once

#include <vector>

#include "movieplayer/moviemessage.h"
#include "sdl/letterbox.h"
#include "sdl/rawevent.h"

class TMovieInput {
public:
    // Appends the records of an input event of the movie window: {"event", "key", "down" |
    // "repeat" | "up", "escape" | "enter" | "space", modifiers} or {"event", "button", "down" |
    // "up", x, y, modifiers}, x and y in window coordinates (the movie window covers the game's
    // window exactly), modifiers a string of "s" (shift), "c" (control), "a" (alt); or {"event",
    // "focus", "1" | "0"}: the movie window, standing in for the game's hidden window, gained or
    // lost the focus, so the game became the active application or went to the back. False, and
    // nothing appended, for any other message.
    static bool ToRawEvents(TMovieMessage const& message, TLetterbox const& box, std::vector<TRawEvent>* out);

    // Drops the game window's activations and deactivations from out, from the record at first
    // on: while the movie window stands in for the game's hidden window, that window's focus says
    // nothing of the game's (the movie window's own focus does).
    static void DropFocusRecords(std::vector<TRawEvent>* out, size_t first);
};
