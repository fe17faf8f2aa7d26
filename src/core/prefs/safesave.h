// Saving a file of the user's folders without ever losing the previous copy: the new content
// goes to a temporary file in the same folder block by block, every write checked, is flushed
// to the disk, its size checked, and only then renamed over the old file. A failed write (a
// full disk, a folder that refuses the file) logs one line, reports failure and leaves the old
// file whole.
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

    // Removes the temporary file that a save of the logical file left behind when it was cut
    // short between its write and its rename (the process killed): nothing else would ever
    // remove it. For the start, before the file is saved again; anything but a file of that
    // name is left alone.
    static void RemoveStaleTemp(str name);

    // Every write refused so far in this process (a count that only grows), so that the game
    // can tell the player that progress could not be kept.
    static unsigned int FailureCount();

    // The size of the blocks the content is written in.
    static constexpr unsigned long kBlockSize = 4096;

    // Tests replace the final rename to simulate a save interrupted before it.
    using TRenameFunc = int (*)(char const* from, char const* to);
    static void SetRenameFunc(TRenameFunc rename);
    // Tests replace the write of each block (write(2)'s contract: the bytes taken, or -1 with
    // errno set) to simulate a disk that fills during a save.
    using TWriteFunc = long (*)(int fd, void const* data, unsigned long size);
    static void SetWriteFunc(TWriteFunc write);

private:
    static bool WriteDiskFile(str const& path, void const* data, unsigned long size);
    // Writes the whole content to the new file; errno tells why when it fails.
    static bool WriteTempFile(str const& temp, void const* data, unsigned long size);
    // The one log line of a refused write; counted.
    static void ReportFailure(char const* what, str const& path, int error);
};
