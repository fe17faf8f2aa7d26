// The current player's place in the game, kept in that player's preferences: the last element
// finished ("savedlevel", "nosavedlevel" when none), whether a chapter was started in this game
// ("startednewgame") and whether the player has played the game map to its end
// ("isgamefinished"). Every write renews the preferences' checksum record. Without settings
// (nothing to store in) reads give the defaults and writes log one line.
#pragma once

#include "core/base/str.h"

class TPrefs;

class TPlayerProgress {
public:
    static char const* const kNoSavedLevel;  // "nosavedlevel"

    static str GetSavedLevel();
    // A saved level other than "nosavedlevel": the player can continue a game.
    static bool HasSavedLevel();
    static void SetSavedLevel(str level);
    static void SetStartedNewGame(bool started);
    static bool IsGameFinished();
    static void SetGameFinished(bool finished);
    // The end of the game map: no saved level, no game started, the game finished.
    static void MarkGameOver();
    // A game continued past the last element: no saved level, no game started.
    static void ForgetGame();

private:
    static char const* const kSavedLevelKey;      // "savedlevel"
    static char const* const kStartedNewGameKey;  // "startednewgame"
    static char const* const kGameFinishedKey;    // "isgamefinished"

    // The current player's slot: the global preference "curuser".
    static int Slot(TPrefs* prefs);
    static str Read(char const* key, char const* defaultValue);
    // Stores the values in the current player's slot with one write of the file.
    static void Write(char const* const* keys, str const* values, int count);
};
