/*
 * Keeps a text list of temporary files on disk, so that a later run can delete what a killed run
 * left behind. Add, Remove and RemoveStale take the same path: OpenLocked gets the lock, ReadLines
 * parses the text into TLine values, the method edits that vector, WriteLines replaces the
 * content, and closing the descriptor gives the lock back. ProcessStart supplies the identity that
 * ties a line to a process, and InFolder limits the work to direct entries of one folder. No lines
 * are held in memory between calls, so the file is the only shared state. A failure ends the call
 * without telling the caller.
 */
#include "core/io/temporaryfileledger.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "core/base/debug.h"

namespace {

// A ledger larger than this is not one the game wrote (a few lines a movie).
constexpr size_t kMostBytes = 1u << 20;

// One ledger line. The pid and start together name the process, the device and inode the file; a
// path alone would not do, since its name can be used again.
struct TLine {
    int pid = 0;
    std::string start;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    std::string path;
};

std::string FirstLine(std::string const& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The checks come first because strtoull itself accepts leading blanks and signs. Twenty digits
// are enough for the largest 64-bit value, 18446744073709551615; a greater number of twenty digits
// passes the checks but makes strtoull set errno.
bool ParseNumber(std::string const& text, unsigned long long* value) {
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // strtoull leaves errno alone on success, so an older error must be cleared first.
    errno = 0;
    *value = std::strtoull(text.c_str(), nullptr, 10);
    return errno == 0;
}

// "<pid> <start> <device> <inode> <path>"; the path, last, may hold blanks.
bool ParseLine(std::string const& text, TLine* line) {
    std::string fields[4];
    size_t at = 0;
    // "812 b1:5000 2049 77 /tmp/a b" yields four fields, and at ends on "/tmp/a b", blank
    // included. Two blanks in a row make an empty field, which the tests below refuse.
    for (std::string& field : fields) {
        size_t const blank = text.find(' ', at);
        if (blank == std::string::npos) return false;
        field = text.substr(at, blank - at);
        at = blank + 1;
    }
    unsigned long long pid = 0;
    // The upper bound is the largest int, so the cast below keeps the value.
    if (!ParseNumber(fields[0], &pid) || pid == 0 || pid > 0x7FFFFFFFull) return false;
    if (fields[1].empty() || !ParseNumber(fields[2], &line->device) || !ParseNumber(fields[3], &line->inode))
        return false;
    line->pid = static_cast<int>(pid);
    line->start = fields[1];
    line->path = text.substr(at);
    return !line->path.empty() && line->path[0] == '/';
}

std::string FormatLine(TLine const& line) {
    return std::to_string(line.pid) + " " + line.start + " " + std::to_string(line.device) + " " +
           std::to_string(line.inode) + " " + line.path + "\n";
}

// The ledger opened and locked; -1 when there is none (and create is false) or it cannot be had,
// which is logged. Another game holds the lock only while it changes the ledger.
int OpenLocked(std::string const& path, bool create) {
    // O_NOFOLLOW refuses a ledger path that ends in a symbolic link. O_CLOEXEC keeps a program
    // started by the game from inheriting the descriptor, and the lock with it.
    int const fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0), 0600);
    if (fd < 0) {
        // Without create a missing ledger is an ordinary case, nothing being listed yet, and is
        // not logged.
        if (errno != ENOENT || create)
            WriteDbg(
                "Temporary files: the ledger %s cannot be opened (%s); the game's temporary files are "
                "not listed",
                path.c_str(), std::strerror(errno));
        return -1;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        WriteDbg("Temporary files: the ledger %s is not a file; the game's temporary files are not listed",
                 path.c_str());
        ::close(fd);
        return -1;
    }
    // Tries without blocking and sleeps 10 ms between tries, so a limit of 1000 ms means 100
    // sleeps and one last try. A try broken by a signal is repeated at once and not counted.
    for (int waited = 0;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK || waited >= TTemporaryFileLedger::kLockWaitMs) break;
        ::usleep(10 * 1000);
        waited += 10;
    }
    WriteDbg("Temporary files: the ledger %s cannot be locked (%s); it is left as it is", path.c_str(),
             std::strerror(errno));
    ::close(fd);
    return -1;
}

// The lines of the open ledger; a line that does not read (cut short by a kill, or damaged) is
// logged and left out. False when the ledger cannot be read.
bool ReadLines(int fd, std::string const& path, std::vector<TLine>* lines) {
    // Lines are parsed only after the whole text is in, since a line may straddle two buffers.
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t const n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            WriteDbg("Temporary files: the ledger %s cannot be read (%s); it is left as it is", path.c_str(),
                     std::strerror(errno));
            return false;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
        // Tested after each block, so memory stays within the limit plus one buffer. Returning
        // true with no lines lets the caller go on and write the ledger anew.
        if (text.size() > kMostBytes) {
            WriteDbg(
                "Temporary files: the ledger %s is over %zu bytes, not one the game wrote; it starts afresh",
                path.c_str(), kMostBytes);
            return true;
        }
    }
    int damaged = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t const end = text.find('\n', at);
        TLine line;
        // A tail without a newline counts as damaged even if its fields would parse: its path may
        // be cut, "/tmp/movie12" to "/tmp/mov".
        if (end == std::string::npos || !ParseLine(text.substr(at, end - at), &line))
            ++damaged;
        else
            lines->push_back(line);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    if (damaged > 0)
        WriteDbg("Temporary files: the ledger %s has %d damaged line%s; dropped", path.c_str(), damaged,
                 damaged == 1 ? "" : "s");
    return true;
}

// Rewrites the same file in place, which keeps the lock meaningful: a new file renamed over the
// path would be locked apart from the one other games already have open.
void WriteLines(int fd, std::string const& path, std::vector<TLine> const& lines) {
    std::string text;
    for (TLine const& line : lines) text += FormatLine(line);
    bool written = ::ftruncate(fd, 0) == 0;
    for (size_t done = 0; written && done < text.size();) {
        // ReadLines has left the file position at the old end, and a plain write there would leave
        // a gap of zero bytes in the emptied file; pwrite names its offset instead. A short write
        // continues from done.
        ssize_t const n = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            written = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (!written)
        WriteDbg("Temporary files: the ledger %s cannot be written (%s)", path.c_str(), std::strerror(errno));
}

// What became of a listed file of a process that has gone.
enum class EListedFile { kRemoved, kGone, kNotOurs, kFailed };

// Removes the file of that name in the open folder when it is still the one the line lists.
EListedFile RemoveListedFile(int folder, std::string const& name, TLine const& line) {
    struct stat info;
    // The name is looked up from the open folder, so this check and the unlink below act in the
    // same folder even if its path changes in between. A symbolic link is examined itself and then
    // refused as not a regular file.
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return EListedFile::kGone;
        WriteDbg("Temporary files: %s cannot be looked at (%s)", line.path.c_str(), std::strerror(errno));
        return EListedFile::kFailed;
    }
    // Inode numbers are unique only within one device, so both must match. A different pair under
    // the listed name means another file has taken it.
    if (!S_ISREG(info.st_mode) || static_cast<unsigned long long>(info.st_dev) != line.device ||
        static_cast<unsigned long long>(info.st_ino) != line.inode)
        return EListedFile::kNotOurs;
    // ENOENT here means the file vanished after the check above; the aim is reached, so it counts
    // as removed.
    if (::unlinkat(folder, name.c_str(), 0) == 0 || errno == ENOENT) return EListedFile::kRemoved;
    WriteDbg("Temporary files: %s cannot be removed (%s)", line.path.c_str(), std::strerror(errno));
    return EListedFile::kFailed;
}

}  // namespace

// Trailing slashes go so that InFolder can expect exactly one after the folder: "/tmp/m//" becomes
// "/tmp/m".
TTemporaryFileLedger::TTemporaryFileLedger(std::string ledgerPath, std::string folder)
    : mLedgerPath(std::move(ledgerPath)), mFolder(std::move(folder)) {
    while (mFolder.size() > 1 && mFolder.back() == '/') mFolder.pop_back();
}

// Joins the boot id and the start ticks, as in "b1:5000". The result holds no blank, which
// ParseLine relies on when it splits a line.
std::string TTemporaryFileLedger::ProcessStart(int pid) {
    if (pid <= 0) return std::string();
    // The fields after the command's name (in brackets, and it may hold any character): the
    // state is the third field, the start the twenty-second.
    std::string const stat = FirstLine("/proc/" + std::to_string(pid) + "/stat");
    // The last bracket ends the name even when the name holds one, as in "7 (a) b) S". A pid
    // without a process gives an empty line, hence no bracket and an empty result.
    size_t const bracket = stat.rfind(')');
    if (bracket == std::string::npos) return std::string();
    std::istringstream fields(stat.substr(bracket + 1));
    std::string state;
    fields >> state;
    // A zombie or dead process still has its entry here but no longer runs, so it is reported as
    // gone.
    if (state.empty() || state == "Z" || state == "X" || state == "x") return std::string();
    std::string field;
    // Each read overwrites field, so the twenty-second is what remains; a line that runs out early
    // fails the stream and gives an empty result.
    for (int i = 4; i <= 22; ++i) fields >> field;
    if (!fields || field.empty()) return std::string();
    // The clock ticks count from the boot: a line of an earlier boot is of a process that has gone.
    std::string boot = FirstLine("/proc/sys/kernel/random/boot_id");
    boot.erase(std::remove_if(boot.begin(), boot.end(), [](char c) { return c == ' ' || c == ':'; }),
               boot.end());
    return (boot.empty() ? std::string("boot") : boot) + ":" + field;
}

// Compares text only. With folder "/tmp/m", "/tmp/m/a" gives "a"; "/tmp/mx/a" fails at the
// character after the prefix, and "/tmp/m/d/a" on its second slash. A newline is refused because
// it would split the ledger line. *name is meaningful only when the result is true.
bool TTemporaryFileLedger::InFolder(std::string const& path, std::string* name) const {
    if (mFolder.empty() || path.size() <= mFolder.size() + 1 ||
        path.compare(0, mFolder.size(), mFolder) != 0 || path[mFolder.size()] != '/')
        return false;
    *name = path.substr(mFolder.size() + 1);
    return *name != "." && *name != ".." && name->find('/') == std::string::npos &&
           name->find('\n') == std::string::npos;
}

// The file must exist before this call, as its device and inode are read from the disk. The checks
// come before the ledger is opened, so a file that cannot be listed does not create one.
void TTemporaryFileLedger::Add(std::string const& path) {
    if (mLedgerPath.empty()) return;
    TLine line;
    line.pid = static_cast<int>(::getpid());
    line.start = ProcessStart(line.pid);
    line.path = path;
    std::string name;
    struct stat info;
    if (line.start.empty() || !InFolder(path, &name) || ::lstat(path.c_str(), &info) != 0 ||
        !S_ISREG(info.st_mode)) {
        WriteDbg("Temporary files: %s cannot be listed in the ledger; a kill of the game leaves it behind",
                 path.c_str());
        return;
    }
    line.device = static_cast<unsigned long long>(info.st_dev);
    line.inode = static_cast<unsigned long long>(info.st_ino);
    int const fd = OpenLocked(mLedgerPath, true);
    if (fd < 0) return;
    std::vector<TLine> lines;
    // When the read fails nothing is written, since that would replace the lines of other
    // processes with this one alone.
    if (ReadLines(fd, mLedgerPath, &lines)) {
        lines.push_back(line);
        WriteLines(fd, mLedgerPath, lines);
    }
    ::close(fd);
}

// Edits the list only and deletes no file. Paths are compared as text, so they must be spelled as
// they were given to Add.
void TTemporaryFileLedger::Remove(std::vector<std::string> const& paths) {
    if (mLedgerPath.empty() || paths.empty()) return;
    int const fd = OpenLocked(mLedgerPath, false);
    if (fd < 0) return;
    int const pid = static_cast<int>(::getpid());
    std::string const start = ProcessStart(pid);
    std::vector<TLine> lines;
    if (ReadLines(fd, mLedgerPath, &lines)) {
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [&](TLine const& line) {
                                       // The same path listed by another process stays. If this
                                       // process's start cannot be found it is empty and matches
                                       // no line, as ParseLine refuses an empty start.
                                       return line.pid == pid && line.start == start &&
                                              std::find(paths.begin(), paths.end(), line.path) != paths.end();
                                   }),
                    lines.end());
        WriteLines(fd, mLedgerPath, lines);
    }
    ::close(fd);
}

// Holds the lock from the read to the write, so that no other game can add a line in between and
// lose it.
void TTemporaryFileLedger::RemoveStale() {
    if (mLedgerPath.empty()) return;
    int const fd = OpenLocked(mLedgerPath, false);
    if (fd < 0) return;
    std::vector<TLine> lines;
    if (!ReadLines(fd, mLedgerPath, &lines)) {
        ::close(fd);
        return;
    }
    // Without the system's word on its processes no line can be told stale: all stay.
    if (ProcessStart(static_cast<int>(::getpid())).empty()) {
        // This process surely runs, so an empty answer for its own pid means the answers for the
        // others cannot be relied on either.
        WriteDbg("Temporary files: the running processes cannot be told; the ledger %s is kept",
                 mLedgerPath.c_str());
        ::close(fd);
        return;
    }
    int const folder = ::open(mFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A missing folder passes with folder at -1: its files are gone too, and their lines can be
    // dropped. After another error the files may still be there, so the ledger is kept.
    if (folder < 0 && errno != ENOENT) {
        WriteDbg("Temporary files: the folder %s cannot be opened (%s); the ledger %s is kept",
                 mFolder.c_str(), std::strerror(errno), mLedgerPath.c_str());
        ::close(fd);
        return;
    }
    // The lines of the processes that have gone go, whatever became of their files (a file
    // that cannot be removed now will not be later either). Written whole: damaged lines go too.
    std::vector<TLine> kept;
    int removed = 0;
    for (TLine const& line : lines) {
        // A reused pid shows here: a line with 812 and "b1:5000" is stale when 812 now gives
        // "b1:9000". An ended process gives an empty string, which equals no listed start.
        if (ProcessStart(line.pid) == line.start) {
            kept.push_back(line);
            continue;
        }
        std::string name;
        EListedFile what = EListedFile::kNotOurs;
        // The path comes from the text file, so it is checked again; one outside the folder keeps
        // kNotOurs and its file is not touched.
        if (InFolder(line.path, &name))
            what = folder >= 0 ? RemoveListedFile(folder, name, line) : EListedFile::kGone;
        if (what == EListedFile::kRemoved) ++removed;
        if (what == EListedFile::kNotOurs)
            WriteDbg(
                "Temporary files: %s, listed in the ledger, is not a file the game made in %s; it is left "
                "alone",
                line.path.c_str(), mFolder.c_str());
    }
    if (folder >= 0) ::close(folder);
    WriteLines(fd, mLedgerPath, kept);
    ::close(fd);
    if (removed > 0)
        WriteDbg("Temporary files: removed %d left in %s by games that ended without deleting them", removed,
                 mFolder.c_str());
}
