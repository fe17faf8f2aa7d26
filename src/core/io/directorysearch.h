// Lists the entries of one disk folder.
#pragma once

#include <dirent.h>

#include "core/base/str.h"

class TDirectorySearch {
public:
    // A folder that cannot be opened lists nothing.
    explicit TDirectorySearch(char const* path);
    ~TDirectorySearch();
    TDirectorySearch(TDirectorySearch const&) = delete;
    TDirectorySearch& operator=(TDirectorySearch const&) = delete;

    // The next entry other than "." and ".."; folders are left out when isFolder is null.
    // False at the end (and on every later call).
    bool GetNextFile(str* name, bool* isFolder);

private:
    DIR* mDir = nullptr;
    str mPath;
};
