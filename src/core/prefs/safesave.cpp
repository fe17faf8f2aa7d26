#include "core/prefs/safesave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "core/base/debug.h"
#include "core/io/file.h"

namespace {
TSafeSave::TRenameFunc gRename = nullptr;

int DoRename(char const* from, char const* to) {
    return gRename ? gRename(from, to) : std::rename(from, to);
}

// Pushes the file's bytes (or a folder's entries) to the disk.
bool SyncPath(char const* path, bool folder) {
    int fd = ::open(path, folder ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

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

bool TSafeSave::WriteDiskFile(str const& path, void const* data, unsigned long size) {
    str temp = path + ".tmp";
    {
        TFile out;
        if (!out.Open(str("::") + temp, kFileWrite)) {
            WriteDbg("Save: cannot create %s", temp.c_str());
            return false;
        }
        unsigned long written = size ? out.Write(data, size) : 0;
        out.Close();
        if (written != size || !SyncPath(temp.c_str(), false)) {
            WriteDbg("Save: writing %s failed; the previous file is kept", temp.c_str());
            std::remove(temp.c_str());
            return false;
        }
    }
    if (DoRename(temp.c_str(), path.c_str()) != 0) {
        WriteDbg("Save: cannot replace %s; the previous file is kept", path.c_str());
        std::remove(temp.c_str());
        return false;
    }
    SyncPath(FolderOf(path).c_str(), true);
    return true;
}

bool TSafeSave::WriteFile(str name, void const* data, unsigned long size) {
    str path = TFile::TranslateResource(name, false);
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
    bool ok = WriteDiskFile(path + ".bak", content.data(), content.size());
    if (ok) WriteDbg("Save: kept the previous %s as %s.bak", name.c_str(), name.c_str());
    return ok;
}
