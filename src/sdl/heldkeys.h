// The keys the player holds down, as the game's own window and the movie window standing in for
// it report them. The movie window knows nothing of a key held from before it appeared: the
// key's first event there is a press ("down"), although it is the same hold going on. Such a
// press of a key the game's window saw held becomes a repeat here, so that only a key pressed
// while the movie window shows counts as pressed (a held key skips no movie).
//
// As the game's window loses the keyboard to the movie window, SDL lets go of every key it held:
// those releases are not the player's, so while the movie window stands in for the game's window
// that window's key records change nothing here.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "sdl/rawevent.h"

class THeldKeys {
public:
    // The records of the game's own window; overGame: the movie window stands in for it.
    void FromGameWindow(std::vector<TRawEvent> const& records, bool overGame);
    // The records the movie window passed on: the first press there of a key the game's window
    // held becomes a repeat.
    void FromMovieWindow(std::vector<TRawEvent>* records);

private:
    enum EHolder { kGameWindow, kMovieWindow };
    // The held keys by character, with the window whose press or repeat said so last.
    std::map<int32_t, EHolder> mKeys;
};
