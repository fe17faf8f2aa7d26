// Told around every replacement of the preferences file, so that a record kept beside the file
// can accept both the old and the new content for as long as the file may hold either (a save
// cut short by a crash leaves one or the other, never a mix).
#pragma once

#include <vector>

class TPrefsFileWatcher {
public:
    virtual ~TPrefsFileWatcher() = default;
    // The new content is about to replace the file, which still holds the old.
    virtual void BeforeReplace(std::vector<unsigned char> const& content) = 0;
    // The save is over: the file holds the new content when replaced is true, else the old.
    virtual void AfterReplace(bool replaced) = 0;
};
