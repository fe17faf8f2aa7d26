// The list of the files the game keeps in a shared temporary folder (the movie host's, named at
// random there), each with the process that made it. The host deletes its files as it goes, but
// a game that is killed leaves them behind, and their names do not say whose they are. A start
// removes the listed files of processes that have gone and keeps those of games still running
// (two games of one user, or tests run side by side). A process is known by its pid and its
// start, so that a pid the system has since given to another process is not taken for it.
//
// The ledger is a text file in the game's own data folder, one line a file: the pid, the start,
// the file's device and inode, and its path. Every change reads it, changes it and writes it
// whole under the file's lock, so that the games of one user can share it. A kill in the midst
// of a write leaves lines missing (their files stay, as without a ledger) or a line cut short,
// which the next reading logs and drops.
#pragma once

#include <string>
#include <vector>

class TTemporaryFileLedger {
public:
    // The ledger at ledgerPath, a path on the disk, of files in folder. An empty ledgerPath (a
    // game without a data folder) lists nothing and removes nothing.
    TTemporaryFileLedger(std::string ledgerPath, std::string folder);

    // Lists the file, which this process has just made in the folder, as its own (a file that
    // cannot be listed is logged, and stays after a kill as it would without a ledger).
    void Add(std::string const& path);
    // Takes this process's lines of the files out: they have been deleted.
    void Remove(std::vector<std::string> const& paths);
    // For a start: removes the listed files of the processes that have gone, and their lines.
    // A file is removed only when it is still the one listed (a regular file right inside the
    // folder, of the same device and inode); it is unlinked, never followed as a link.
    // A line that names anything else is logged and dropped, and its file left alone.
    void RemoveStale();

    // The start of the running process with that pid, as the system tells it (the boot and the
    // clock ticks since it); empty when no such process runs (or it has ended and waits to be
    // reaped).
    static std::string ProcessStart(int pid);

    // How long a change waits for the lock that another game holds, in milliseconds.
    static constexpr int kLockWaitMs = 1000;

private:
    // Whether the path names an entry right inside the folder; *name is its name there.
    bool InFolder(std::string const& path, std::string* name) const;

    std::string mLedgerPath;
    std::string mFolder;
};
