// Saving a file of the user's folders without ever losing the previous copy: the new content
// goes to a temporary file in the same folder, is flushed to the disk and then renamed over
// the old file. A failed write reports failure and leaves the old file whole.
#pragma once

#include "core/base/str.h"

class TSafeSave {
public:
    // Writes size bytes as the whole new content of the logical file name.
    static bool WriteFile(str name, void const* data, unsigned long size);
    // Keeps the current content of the logical file as "<name>.bak" (replacing an older
    // backup). True when there was nothing to keep or the backup was written.
    static bool KeepBackup(str name);

    // True when the logical file is present on the disk, readable or not.
    static bool ExistsOnDisk(str name);

    // Tests replace the final rename to simulate a save interrupted before it.
    using TRenameFunc = int (*)(char const* from, char const* to);
    static void SetRenameFunc(TRenameFunc rename);

private:
    static bool WriteDiskFile(str const& path, void const* data, unsigned long size);
};
