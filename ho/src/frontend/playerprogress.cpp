/*
 * Keeps three progress values as text in the preferences, one set per player slot. Nothing is
 * cached: each call finds the settings and the slot anew, so a change of player counts from the
 * next call. Getters go through Read; setters and the two resets pass parallel arrays of keys and
 * values to Write.
 */
#include "frontend/playerprogress.h"

#include "core/base/debug.h"
#include "core/prefs/prefs.h"
#include "frontend/settings.h"

char const* const TPlayerProgress::kNoSavedLevel = "nosavedlevel";

char const* const TPlayerProgress::kSavedLevelKey = "savedlevel";
char const* const TPlayerProgress::kStartedNewGameKey = "startednewgame";
char const* const TPlayerProgress::kGameFinishedKey = "isgamefinished";

int TPlayerProgress::Slot(TPrefs* prefs) {
    // Slot -1 is the global one. The 0 stands in only for a missing "curuser"; a stored -1, nobody
    // chosen, comes back as it is and sends progress to the global slot.
    return prefs->GetInt("curuser", 0, -1);
}

str TPlayerProgress::Read(char const* key, char const* defaultValue) {
    TSettings* settings = TSettings::GetInstance();
    if (!settings || !settings->mPrefs) return defaultValue;
    TPrefs* prefs = settings->mPrefs.get();
    return prefs->GetStr(key, defaultValue, Slot(prefs));
}

void TPlayerProgress::Write(char const* const* keys, str const* values, int count) {
    TSettings* settings = TSettings::GetInstance();
    if (!settings || !settings->mPrefs) {
        WriteDbg("Player progress: no settings; \"%s\" = \"%s\" is not stored", keys[0], values[0].c_str());
        return;
    }
    TPrefs* prefs = settings->mPrefs.get();
    int const slot = Slot(prefs);
    // Only the last value asks for the save: with three values the flags run false, false, true,
    // so one save carries them all.
    for (int i = 0; i < count; ++i) prefs->SetStr(keys[i], values[i], slot, i + 1 == count);
}

str TPlayerProgress::GetSavedLevel() {
    return Read(kSavedLevelKey, kNoSavedLevel);
}

bool TPlayerProgress::HasSavedLevel() {
    return GetSavedLevel() != str(kNoSavedLevel);
}

void TPlayerProgress::SetSavedLevel(str level) {
    char const* const keys[] = {kSavedLevelKey};
    Write(keys, &level, 1);
}

void TPlayerProgress::SetStartedNewGame(bool started) {
    char const* const keys[] = {kStartedNewGameKey};
    str const value(started ? "true" : "false");
    Write(keys, &value, 1);
}

bool TPlayerProgress::IsGameFinished() {
    return Read(kGameFinishedKey, "no") == str("yes");
}

void TPlayerProgress::SetGameFinished(bool finished) {
    char const* const keys[] = {kGameFinishedKey};
    str const value(finished ? "yes" : "no");
    Write(keys, &value, 1);
}

void TPlayerProgress::MarkGameOver() {
    char const* const keys[] = {kSavedLevelKey, kStartedNewGameKey, kGameFinishedKey};
    str const values[] = {str(kNoSavedLevel), str("false"), str("yes")};
    Write(keys, values, 3);
}

// "isgamefinished" is left alone, so a finished game stays finished.
void TPlayerProgress::ForgetGame() {
    char const* const keys[] = {kSavedLevelKey, kStartedNewGameKey};
    str const values[] = {str(kNoSavedLevel), str("false")};
    Write(keys, values, 2);
}
