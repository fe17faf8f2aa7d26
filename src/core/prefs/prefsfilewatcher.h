// Told around every replacement of the preferences file, so that a record kept beside the file
// can accept both the old and the new content for as long as the file may hold either (a save
// cut short by a crash leaves one or the other, never a mix). Every write of the file passes
// here, so the watcher is the one place that keeps such a record.
#pragma once

#include <vector>

class TPrefsFileWatcher {
public:
    virtual ~TPrefsFileWatcher() = default;
    // The new content is about to replace the file, which still holds the old. False when the
    // record could not be made to accept the new content: the file is then not replaced (a
    // file the record does not accept would be taken for a change from outside the game).
    virtual bool BeforeReplace(std::vector<unsigned char> const& content) = 0;
    // The save is over: the file holds the new content when replaced is true, else the old.
    virtual void AfterReplace(bool replaced) = 0;
};
