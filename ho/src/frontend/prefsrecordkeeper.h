// Keeps the preferences checksum record in step with the preferences file: before the file is
// replaced the record accepts the old and the new content, after it only what the file holds,
// so that a save cut short by a crash is never taken for a change from outside the game. It is
// the only writer of the record after the preferences change: every write of "user:prefs.dat"
// goes through the preferences' save, which tells it.
#pragma once

#include "core/prefs/prefsfilewatcher.h"

class TPrefsRecordKeeper : public TPrefsFileWatcher {
public:
    // False when the record accepting the new content could not be written: the file stays.
    bool BeforeReplace(std::vector<unsigned char> const& content) override;
    void AfterReplace(bool replaced) override;
};
