// The logical file layer: names resolve through one resource map, built at start-up, to a
// pack-archive entry, a memory block or a disk file.
#include "core/io/file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/base/debug.h"
#include "core/io/directorysearch.h"
#include "core/io/diskfiledata.h"
#include "core/io/flatfile.h"
#include "core/io/memoryfile.h"
#include "core/io/pathcase.h"
#include "core/platform/platform.h"

std::map<str, str> TFile::mResourceMap;
std::set<str> TFile::mIgnoredFiles;
str TFile::mUserDir;
str TFile::mCommonDir;
str TFile::mDesktopDir;
bool TFile::mFirstPeek = false;

namespace {

unsigned long const kMaxIgnoreListSize = 99999;

bool StartsWith(str const& text, char const* prefix) {
    return std::strncmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

// A name below a data folder must stay inside it: no absolute path, no ".." component.
bool StaysInside(str const& rest) {
    char const* p = rest.c_str();
    if (*p == '/' || *p == '\\') return false;
    while (*p) {
        char const* end = p + std::strcspn(p, "/\\");
        if (end - p == 2 && p[0] == '.' && p[1] == '.') return false;
        p = *end ? end + 1 : end;
    }
    return true;
}

// The value the map holds for a key, or an empty string.
str MapValue(str const& key) {
    auto found = TFile::mResourceMap.find(key);
    return found == TFile::mResourceMap.end() ? str() : found->second;
}

// Which backend a map value stands for. Pack and memory values are only ever written by
// the archive indexer and the memory registry; disk values the map holds are the paths of
// scanned files and data-folder files (always beginning with the assets folder or "/").
bool IsPackValue(str const& value) {
    return value[0] == '@';
}
bool IsMemoryValue(str const& value) {
    return value[0] == '&';
}

// A data-folder name whose stored path lies outside the folder now set for its prefix.
bool IsStaleDataPath(str const& name, str const& path) {
    struct TRoot {
        char const* prefix;
        str const* folder;
    };
    TRoot const roots[] = {
        {"user:", &TFile::mUserDir}, {"common:", &TFile::mCommonDir}, {"desktop:", &TFile::mDesktopDir}};
    for (auto const& root : roots) {
        if (!StartsWith(name, root.prefix)) continue;
        str folder = *root.folder + "/";
        return root.folder->empty() || !StartsWith(path, folder.c_str());
    }
    return false;
}

bool ReadableAndWritable(str const& path) {
    return access(path.c_str(), R_OK | W_OK) == 0;
}

void MakeMissingFolders(str const& path) {
    str base;
    str rest = path;
    if (!TFile::mUserDir.empty() && StartsWith(path, TFile::mUserDir.c_str())) {
        base = TFile::mUserDir;
        rest = path.substr(TFile::mUserDir.length());
    } else if (!TFile::mCommonDir.empty() && StartsWith(path, TFile::mCommonDir.c_str())) {
        base = TFile::mCommonDir;
        rest = path.substr(TFile::mCommonDir.length());
    }
    std::string walk = base.c_str();
    std::string remaining = rest.c_str();
    bool absolute = !walk.empty() || (!remaining.empty() && remaining[0] == '/');
    size_t pos = 0;
    while (true) {
        size_t slash = remaining.find('/', pos);
        if (slash == std::string::npos) break;  // the last component is the file itself
        std::string part = remaining.substr(pos, slash - pos);
        pos = slash + 1;
        if (part.empty()) continue;
        walk += (walk.empty() && !absolute) ? part : "/" + part;
        if (access(walk.c_str(), R_OK | W_OK) != 0 && mkdir(walk.c_str(), 0777) != 0 && errno != EEXIST) {
            WriteDbg("Cannot create folder %s", walk.c_str());
        }
    }
}

}  // namespace

TFile::~TFile() {
    Close();
}

str TFile::Resolve(str name, bool forReading, eBackend* backend) {
    *backend = kBackendNone;
    str lower = name;
    lower.downcase();

    str mapped = MapValue(lower);
    if (!mapped.empty()) {
        *backend =
            IsPackValue(mapped) ? kBackendPack : (IsMemoryValue(mapped) ? kBackendMemory : kBackendDisk);
        if (*backend != kBackendDisk || !IsStaleDataPath(lower, mapped)) return mapped;
        // The data folders were set anew since the name was found: find it again.
        mResourceMap.erase(lower);
        *backend = kBackendNone;
    }

    if (StartsWith(lower, "::")) {
        // A literal path, always a disk file: as the caller wrote it where it exists, else
        // found again ignoring case. Reading needs a readable file; writing may create one.
        str literal(TPathCase::Find(std::string(), name.substr(2).c_str()).c_str());
        if (literal.empty() || (forReading && access(literal.c_str(), R_OK) != 0)) return str();
        *backend = kBackendDisk;
        return literal;
    }

    if (forReading && mIgnoredFiles.count(lower)) return str();

    struct TRoot {
        char const* prefix;
        str const* folder;
    };
    TRoot const roots[] = {{"user:", &mUserDir}, {"common:", &mCommonDir}, {"desktop:", &mDesktopDir}};
    for (auto const& root : roots) {
        if (!StartsWith(lower, root.prefix)) continue;
        str rest = lower.substr(static_cast<unsigned int>(std::strlen(root.prefix)));
        if (!StaysInside(rest)) {
            WriteDbg("File name %s leaves its folder; refused", lower.c_str());
            return str();
        }
        if (root.folder->empty()) return str();  // the platform has not set the folder
        str path(TPathCase::Find(root.folder->c_str(), rest.c_str()).c_str());
        if (forReading && !ReadableAndWritable(path)) return str();
        mResourceMap[lower] = path;
        *backend = kBackendDisk;
        return path;
    }

    if (StartsWith(lower, "assets/") || StartsWith(lower, "assets\\"))
        return Resolve(name.substr(7), false, backend);
    return str();
}

str TFile::TranslateResource(str name, bool forReading) {
    eBackend backend;
    return Resolve(name, forReading, &backend);
}

bool TFile::Open(str name, eFileMode mode) {
    Close();
    bool forReading = mode < kFileWrite;
    eBackend backend = kBackendNone;
    str resolved = Resolve(name, forReading, &backend);
    if (resolved.empty() || backend == kBackendNone) return false;

    TFileData* data = nullptr;
    if (backend == kBackendPack) {
        data = new TFlatFile;
    } else if (backend == kBackendMemory) {
        data = new TMemoryFile;
    } else {
        if (!forReading) MakeMissingFolders(resolved);
        data = new TDiskFileData;
    }
    if (!data->Open(resolved, mode)) {
        delete data;
        return false;
    }
    mData = data;
    return true;
}

bool TFile::Close() {
    bool const ok = !mData || mData->Close();
    delete mData;
    mData = nullptr;
    return ok;
}

unsigned long TFile::Read(void* buffer, unsigned long n) {
    return mData ? mData->Read(buffer, n) : 0;
}
unsigned long TFile::Write(void const* buffer, unsigned long n) {
    return mData ? mData->Write(buffer, n) : 0;
}
void TFile::Seek(long offset, eFileSeek origin) {
    if (mData) mData->Seek(offset, origin);
}
long TFile::Tell() {
    return mData ? mData->Tell() : -1;
}
unsigned long TFile::Size() {
    return mData ? mData->Size() : 0;
}
void TFile::Unget() {
    if (mData) mData->Unget();
}
bool TFile::AtEOF() {
    return mData ? mData->AtEOF() : true;
}

bool TFile::Exists(str name) {
    return !TranslateResource(name, true).empty();
}

bool TFile::DeleteFile(str name) {
    str lower = name;
    lower.downcase();
    eBackend backend = kBackendNone;
    str resolved = Resolve(name, true, &backend);
    if (resolved.empty() || backend == kBackendPack || backend == kBackendNone) return false;
    if (backend == kBackendMemory) {
        mResourceMap.erase(lower);
        return true;
    }
    if (!(StartsWith(lower, "user:") || StartsWith(lower, "common:")) || lower.find(str("..")) != str::npos) {
        return false;
    }
    if (unlink(resolved.c_str()) != 0) return false;
    mResourceMap.erase(lower);
    return true;
}

void TFile::AddMemoryFile(str name, void* data, unsigned int size) {
    TMemoryFile::AddFile(mResourceMap, name, data, size);
}

bool TFile::GetNextFile(str folder, str* current, bool recursive) {
    if (!current) return false;
    folder.downcase();
    unsigned int folderLength = folder.length();
    auto it = mResourceMap.upper_bound(current->empty() ? folder : *current);
    for (; it != mResourceMap.end(); ++it) {
        str const& key = it->first;
        if (std::strncmp(key.c_str(), folder.c_str(), folderLength) != 0) return false;
        // "images" lists what lies in images/, not the file "imagesx.png" beside it.
        char last = folderLength ? folder[folderLength - 1] : '/';
        if (last != '/' && last != ':' && key[folderLength] != '/') continue;
        if (recursive) break;
        // Keys in subfolders are passed over: the separator after the folder does not count.
        char const* remainder = key.c_str() + folderLength;
        if (*remainder) ++remainder;
        if (!std::strchr(remainder, '/')) break;
    }
    if (it == mResourceMap.end()) return false;
    *current = it->first;
    return true;
}

void TFile::ScanForResources() {
    TPlatform::RegisterFiles();
    TPathCase::Forget();

    char const* listName = mFirstPeek ? "firstpeek.txt" : "final.txt";
    if (FILE* list = std::fopen(listName, "rb")) {
        std::fseek(list, 0, SEEK_END);
        long size = std::ftell(list);
        std::fseek(list, 0, SEEK_SET);
        if (size > 0 && static_cast<unsigned long>(size) <= kMaxIgnoreListSize) {
            std::vector<char> text(static_cast<size_t>(size) + 1, '\0');
            if (std::fread(text.data(), 1, static_cast<size_t>(size), list) == static_cast<size_t>(size)) {
                InternalAddFileMask(text.data(), true);
            }
        } else if (size > 0) {
            WriteDbg("Ignore list %s is too large (%ld bytes); not applied", listName, size);
        }
        std::fclose(list);
    }

    ForgetIgnoredFiles();
    ScanFolderForResources("assets", str());
    if (TPlatform::GetConfig("activex", str()) == str("1")) return;
    if (!mUserDir.empty()) ScanFolderForResources(mUserDir, "user:");
    if (!mCommonDir.empty()) ScanFolderForResources(mCommonDir, "common:");
}

void TFile::ForgetIgnoredFiles() {
    // A list read by a later scan (the second start-up scan reads "firstpeek.txt" once the
    // settings are known) also hides the loose files an earlier scan found.
    if (mIgnoredFiles.empty()) return;
    for (auto it = mResourceMap.begin(); it != mResourceMap.end();) {
        std::string key = it->first.c_str();
        bool ignored = false;
        for (size_t pos = 0;;) {
            size_t slash = key.find('/', pos);
            if (mIgnoredFiles.count(str(key.substr(0, slash).c_str()))) ignored = true;
            if (ignored || slash == std::string::npos) break;
            pos = slash + 1;
        }
        bool disk = !IsPackValue(it->second) && !IsMemoryValue(it->second);
        it = ignored && disk ? mResourceMap.erase(it) : std::next(it);
    }
}

void TFile::ScanFolderForResources(str folder, str prefix) {
    // Archives hold asset names: only those of the asset tree are indexed, by their own
    // path. Archives in the user and common folders are data, not content.
    if (prefix.empty()) TFlatFile::InitFlatFiles(folder, mResourceMap);

    str keyBase;
    if (prefix.empty()) {
        str lowerFolder = folder;
        lowerFolder.downcase();
        if (lowerFolder == str("assets"))
            keyBase = str();
        else if (StartsWith(lowerFolder, "assets/"))
            keyBase = lowerFolder.substr(7) + "/";
        else
            keyBase = lowerFolder + "/";
    }
    str lowerPrefix = prefix;
    lowerPrefix.downcase();

    // Sorted, so that two names differing only in case resolve the same way on every run.
    std::vector<std::pair<str, bool>> entries;
    TDirectorySearch search(folder.c_str());
    str name;
    bool isFolder = false;
    while (search.GetNextFile(&name, &isFolder)) entries.emplace_back(name, isFolder);
    std::sort(entries.begin(), entries.end());

    for (auto const& entry : entries) {
        str lowerName = entry.first;
        lowerName.downcase();
        str key = lowerPrefix + keyBase + lowerName;
        if (mIgnoredFiles.count(key)) continue;
        if (entry.second) {
            if (lowerName == str(".svn")) continue;
            ScanFolderForResources(folder + "/" + entry.first,
                                   prefix.empty() ? str() : prefix + lowerName + "/");
        } else {
            // The disk path keeps the case the folder really has.
            mResourceMap[key] = folder + "/" + entry.first;
        }
    }
}

void TFile::ShutDownFileSystem() {
    mResourceMap.clear();
    TMemoryFile::ForgetBlocks();
    TPathCase::Forget();
}

bool TFile::InternalAddFileMask(char const* text, bool add) {
    if (!text) return false;
    bool clearedAll = false;
    char const* p = text;
    while (*p) {
        p += std::strspn(p, " \t\n\r");
        size_t length = std::strcspn(p, " \t\n\r");
        if (length == 0) break;
        str token(p, length);
        p += length;
        token.downcase();
        if (token == str("-*")) {
            mIgnoredFiles.clear();
            clearedAll = true;
        } else if (add) {
            mIgnoredFiles.insert(token);
        } else {
            mIgnoredFiles.erase(token);
        }
    }
    return clearedAll;
}

bool TFile::ReadAll(str name, str* contents, unsigned long* length) {
    std::vector<unsigned char> bytes;
    if (!ReadBytes(name, &bytes)) return false;
    if (contents) *contents = str(reinterpret_cast<char const*>(bytes.data()), bytes.size());
    if (length) *length = bytes.size();
    return true;
}

bool TFile::ReadBytes(str name, std::vector<unsigned char>* bytes, unsigned long maxSize) {
    TFile f;
    if (!f.Open(name, kFileRead)) return false;
    unsigned long size = f.Size();
    if (size > maxSize) {
        WriteDbg("File %s is too large (%lu bytes); not read", name.c_str(), size);
        return false;
    }
    bytes->resize(size);
    unsigned long got = size ? f.Read(bytes->data(), size) : 0;
    bytes->resize(got);
    return true;
}

TFile* qz_open(char const* name, eFileMode mode) {
    if (!name) return nullptr;
    TFile* f = new TFile;
    if (!f->Open(name, mode)) {
        delete f;
        return nullptr;
    }
    return f;
}

void qz_close(TFile* handle) {
    delete handle;
}

unsigned long qz_read(TFile* handle, void* buffer, unsigned long n) {
    return handle ? handle->Read(buffer, n) : 0;
}

unsigned long qz_write(TFile* handle, void const* buffer, unsigned long n) {
    return handle ? handle->Write(buffer, n) : 0;
}

void qz_seek(TFile* handle, long offset, eFileSeek origin) {
    if (handle) handle->Seek(offset, origin);
}

long qz_tell(TFile* handle) {
    return handle ? handle->Tell() : -1;
}

int qz_getc(TFile* handle) {
    unsigned char c;
    if (!handle || handle->Read(&c, 1) != 1) return -1;
    return c;
}

void qz_ungetc(TFile* handle) {
    if (handle) handle->Unget();
}

bool qz_eof(TFile* handle) {
    return handle ? handle->AtEOF() : true;
}

bool qz_error(TFile* handle) {
    return !handle || !handle->IsOpen();
}
