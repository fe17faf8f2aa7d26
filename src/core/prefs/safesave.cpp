/*
 * Replaces files on the disk so that a save cut short leaves the old content in place. New bytes
 * go to a ".tmp" file beside the target, are synced and checked for size, and only then renamed
 * over it. WriteFile and KeepBackup turn a logical name into a disk path and both end in
 * WriteDiskFile. The cause of a failure travels in errno from the failing step to ReportFailure,
 * so no call that may change errno can be put between them. The replaceable rename and write
 * functions and the failure count are shared by all saves.
 */
#include "core/prefs/safesave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/debug.h"
#include "core/io/file.h"

namespace {
TSafeSave::TRenameFunc gRename = nullptr;
TSafeSave::TWriteFunc gWrite = nullptr;
unsigned int gFailures = 0;

// A replacement must answer 0 for success and set errno on failure, as std::rename does here,
// because the report reads it.
int DoRename(char const* from, char const* to) {
    return gRename ? gRename(from, to) : std::rename(from, to);
}

long DoWrite(int fd, void const* data, unsigned long size) {
    return gWrite ? gWrite(fd, data, size) : static_cast<long>(::write(fd, data, size));
}

// Pushes the file's bytes (or a folder's entries) to the disk.
bool SyncPath(char const* path, bool folder) {
    // Syncing the folder is what makes a rename in it last through a power cut; syncing the file
    // covers only its content.
    int fd = ::open(path, folder ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Where the new content of a file goes until it takes the file's place.
str TempPathOf(str const& path) {
    // In the same folder as the target, hence on the same file system, which rename needs.
    return path + ".tmp";
}

// "a/b.dat" gives "a", "b.dat" gives "." and "/b.dat" gives "/".
str FolderOf(str const& path) {
    unsigned int slash = path.find('/', str::kReverse);
    if (slash == str::npos) return str(".");
    if (slash == 0) return str("/");
    return path.substr(0, static_cast<int>(slash));
}
}  // namespace

void TSafeSave::SetRenameFunc(TRenameFunc rename) {
    gRename = rename;
}

void TSafeSave::SetWriteFunc(TWriteFunc write) {
    gWrite = write;
}

unsigned int TSafeSave::FailureCount() {
    return gFailures;
}

void TSafeSave::ReportFailure(char const* what, str const& path, int error) {
    ++gFailures;
    // An error of 0 is the sign WriteTempFile leaves when the size on the disk is wrong.
    WriteDbg("Save: %s %s failed (%s); the previous file is kept", what, path.c_str(),
             error ? std::strerror(error) : "short write");
}

bool TSafeSave::WriteTempFile(str const& temp, void const* data, unsigned long size) {
    // O_TRUNC clears what an earlier save cut short may have left under this name.
    int const fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // Unbuffered, so that every refusal of the disk shows in the write that met it.
    auto const* bytes = static_cast<unsigned char const*>(data);
    unsigned long done = 0;
    bool ok = true;
    while (ok && done < size) {
        unsigned long const block = std::min(kBlockSize, size - done);
        long const put = DoWrite(fd, bytes + done, block);
        // Interrupted by a signal before anything was written, so the same block is tried again.
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            // A write of zero bytes sets no errno and would repeat forever, so it ends the loop
            // and is reported as a full disk.
            if (put == 0) errno = ENOSPC;
            ok = false;
        } else {
            // A write may take less than the block; the next one goes on from there.
            done += static_cast<unsigned long>(put);
        }
    }
    // Has to come before the rename, or a crash could leave the final name on a file whose content
    // has not reached the disk.
    if (ok && ::fsync(fd) != 0) ok = false;
    // Saved because a successful close may still change errno, and the earlier failure is the one
    // to report.
    int const error = errno;
    if (::close(fd) != 0) return false;  // (a delayed write error shows here on some disks)
    errno = error;
    if (!ok) return false;
    // The file on the disk holds exactly what was meant for it.
    struct stat info;
    if (::stat(temp.c_str(), &info) != 0 || static_cast<unsigned long>(info.st_size) != size) {
        errno = 0;
        return false;
    }
    return true;
}

bool TSafeSave::WriteDiskFile(str const& path, void const* data, unsigned long size) {
    str const temp = TempPathOf(path);
    errno = 0;
    if (!WriteTempFile(temp, data, size)) {
        ReportFailure("writing", path, errno);
        std::remove(temp.c_str());
        return false;
    }
    if (DoRename(temp.c_str(), path.c_str()) != 0) {
        ReportFailure("replacing", path, errno);
        std::remove(temp.c_str());
        return false;
    }
    // The result is ignored: the new content already has its place, so the save counts as done.
    SyncPath(FolderOf(path).c_str(), true);
    return true;
}

bool TSafeSave::WriteFile(str name, void const* data, unsigned long size) {
    str path = TFile::TranslateResource(name, false);
    // A name without a disk path fails before anything is written and does not add to
    // FailureCount.
    if (path.empty()) {
        WriteDbg("Save: %s has no place on the disk", name.c_str());
        return false;
    }
    return WriteDiskFile(path, data, size);
}

bool TSafeSave::ExistsOnDisk(str name) {
    str path = TFile::TranslateResource(name, false);
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

// Must not run during a save of the same file, whose temporary file has this very name.
void TSafeSave::RemoveStaleTemp(str name) {
    str const path = TFile::TranslateResource(name, false);
    if (path.empty()) return;
    str const temp = TempPathOf(path);
    struct stat info;
    // lstat does not follow a link, so only a regular file under that name is removed.
    if (::lstat(temp.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    if (::unlink(temp.c_str()) != 0) {
        WriteDbg("Save: %s, left by a save cut short, cannot be removed (%s)", temp.c_str(),
                 std::strerror(errno));
        return;
    }
    WriteDbg("Save: removed %s, left by a save cut short", temp.c_str());
}

bool TSafeSave::KeepBackup(str name) {
    str path = TFile::TranslateResource(name, false);
    if (path.empty()) return false;
    std::vector<unsigned char> content;
    {
        TFile in;
        // Nothing to keep; but a file that is there and cannot be read must not be replaced.
        if (!in.Open(str("::") + path, kFileRead)) return !ExistsOnDisk(name);
        content.resize(in.Size());
        unsigned long got = content.empty() ? 0 : in.Read(content.data(), content.size());
        content.resize(got);
    }
    // The backup is written as carefully as the file itself, by way of ".bak.tmp", so an earlier
    // ".bak" survives a failed attempt.
    bool ok = WriteDiskFile(path + ".bak", content.data(), content.size());
    if (ok) WriteDbg("Save: kept the previous %s as %s.bak", name.c_str(), name.c_str());
    return ok;
}
