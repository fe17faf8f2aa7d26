/*
 * Reads, writes and unpacks pack archives. PackFolder lists a folder into (stored name, disk path)
 * pairs, and Write lays them out as an index followed by the files' bytes in the same order.
 * ReadIndex goes the other way and yields the entries that pass its name and range checks, on
 * which Extract relies when it builds disk paths. IsSafeName is applied both on writing and on
 * reading, so a name that Write accepts is not refused later by ReadIndex.
 */
#include "core/io/packarchive.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/base/debug.h"
#include "core/io/file.h"

namespace {

uint32_t const kMaxArchiveSize = 0x7FFFFFFFu;  // offsets travel as signed 32-bit numbers

bool ReadU32(TFile& f, uint32_t* value) {
    unsigned char b[4];
    // Assembled byte by byte, so the result does not depend on the machine's byte order: 1, 2, 0,
    // 0 gives 513. PutU32 writes the same order.
    if (f.Read(b, 4) != 4) return false;
    *value = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
             static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    return true;
}

void PutU32(std::string* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Walks the tree depth first and adds a pair of relative name and full path for each regular file.
// A folder that cannot be opened adds nothing.
void ListFolder(std::string const& root, std::string const& relative,
                std::vector<std::pair<std::string, std::string>>* files) {
    std::string path = relative.empty() ? root : root + "/" + relative;
    DIR* dir = opendir(path.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") && std::strcmp(entry->d_name, ".."))
            names.push_back(entry->d_name);
    }
    // Closed before the recursion below, so only one folder handle is open at a time however deep
    // the tree is.
    closedir(dir);
    // readdir gives no fixed order; sorting makes the same tree produce the same entry order.
    std::sort(names.begin(), names.end());
    for (auto const& name : names) {
        std::string rel = relative.empty() ? name : relative + "/" + name;
        std::string full = root + "/" + rel;
        struct stat st;
        // stat follows symbolic links, so a link is listed as the file or folder it points to.
        if (stat(full.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode))
            ListFolder(root, rel, files);
        else if (S_ISREG(st.st_mode))
            files->emplace_back(rel, full);
    }
}

bool MakeFolders(std::string const& path) {
    // Makes each prefix in turn: "out/a/b" gives "out", "out/a", "out/a/b". Starting at 1 keeps
    // the leading "/" of an absolute path from yielding an empty name.
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos == path.size() || path[pos] == '/') {
            std::string part = path.substr(0, pos);
            // A prefix that already exists is expected, since files share folders.
            if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
        }
    }
    return true;
}

}  // namespace

bool TPackArchive::IsSafeName(std::string const& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    // A NUL would cut the name short where it is passed on as a C string, and ":" marks prefixes
    // in logical names.
    if (name.find('\0') != std::string::npos || name.find(':') != std::string::npos) return false;
    size_t pos = 0;
    // The "<=" gives a name ending in a separator one more round: for "a/" the second part starts
    // at 2, is empty, and the name is refused.
    while (pos <= name.size()) {
        size_t end = name.find_first_of("/\\", pos);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(pos, end - pos);
        if (part.empty() || part == "." || part == "..") return false;
        pos = end + 1;
    }
    return true;
}

bool TPackArchive::ReadIndex(TFile& archive, str const& label, std::vector<TPackEntry>* entries) {
    // Filled with other letters so that a file shorter than four bytes cannot match the mark
    // below.
    char magic[4] = {'X', 'X', 'X', 'X'};
    archive.Seek(0, kSeekFromStart);
    archive.Read(magic, 4);
    if (std::memcmp(magic, "QZPK", 4) != 0) return false;

    unsigned long size = archive.Size();
    uint32_t rawCount = 0;
    if (!ReadU32(archive, &rawCount)) {
        WriteDbg("Pack archive %s: truncated header", label.c_str());
        // The mark was right, so this still counts as an archive, only one without entries. False
        // is kept for files that are something else.
        return true;
    }
    // A count above 0x7FFFFFFF turns negative, and the loop then reads nothing.
    int32_t count = static_cast<int32_t>(rawCount);
    for (int32_t i = 0; i < count; ++i) {
        unsigned char nameLength = 0;
        char name[256];
        uint32_t offset = 0;
        uint32_t length = 0;
        // The length is a single byte, so at most 255 bytes go into the 256-byte buffer. No NUL is
        // stored, which is why the string below is built with an explicit length.
        if (archive.Read(&nameLength, 1) != 1 || archive.Read(name, nameLength) != nameLength ||
            !ReadU32(archive, &offset) || !ReadU32(archive, &length)) {
            WriteDbg("Pack archive %s: index truncated after %d of %d entries", label.c_str(), i, count);
            break;
        }
        std::string entryName(name, nameLength);
        if (!IsSafeName(entryName)) {
            WriteDbg("Pack archive %s: entry name '%s' refused", label.c_str(), entryName.c_str());
            // The whole record has been read by now, so skipping it leaves the archive at the
            // start of the next one. A truncated record has no such next start, hence the break
            // above.
            continue;
        }
        // With both values at most 0x7FFFFFFF the sum fits even a 32-bit unsigned long. In an
        // archive of 100 bytes, offset 90 with length 10 is kept and with length 11 is refused.
        if (offset > kMaxArchiveSize || length > kMaxArchiveSize ||
            static_cast<unsigned long>(offset) + length > size) {
            WriteDbg("Pack archive %s: entry '%s' lies outside the archive; refused", label.c_str(),
                     entryName.c_str());
            continue;
        }
        entries->push_back(TPackEntry{entryName, offset, length});
    }
    return true;
}

bool TPackArchive::Write(std::vector<std::pair<std::string, std::string>> const& files,
                         std::string const& archivePath) {
    // The 8 bytes are the mark and the count. Each record adds 9 bytes (one for the name length,
    // four each for offset and length) plus the name. A single file "a/b.png" gives 8 + 9 + 7 =
    // 24, so its data starts at byte 24.
    uint64_t indexSize = 8;
    for (auto const& f : files) {
        if (f.first.size() > 255 || !IsSafeName(f.first)) {
            WriteDbg("qzpack: name '%s' cannot be stored", f.first.c_str());
            return false;
        }
        indexSize += 9 + f.first.size();
    }
    std::vector<uint32_t> lengths;
    uint64_t total = indexSize;
    for (auto const& f : files) {
        struct stat st;
        if (stat(f.second.c_str(), &st) != 0) {
            WriteDbg("qzpack: cannot read %s", f.second.c_str());
            return false;
        }
        total += static_cast<uint64_t>(st.st_size);
        // Tested after each addition, before the size is narrowed to 32 bits; it also keeps the
        // running offset below from overflowing.
        if (total > kMaxArchiveSize) {
            WriteDbg("qzpack: the archive would exceed 2 GiB");
            return false;
        }
        lengths.push_back(static_cast<uint32_t>(st.st_size));
    }

    std::string index = "QZPK";
    PutU32(&index, static_cast<uint32_t>(files.size()));
    // The first file's bytes follow the index directly, and the others follow in order without
    // gaps. The copy loop must therefore keep the order of files.
    uint32_t offset = static_cast<uint32_t>(indexSize);
    for (size_t i = 0; i < files.size(); ++i) {
        index.push_back(static_cast<char>(files[i].first.size()));
        index += files[i].first;
        PutU32(&index, offset);
        PutU32(&index, lengths[i]);
        offset += lengths[i];
    }

    FILE* out = std::fopen(archivePath.c_str(), "wb");
    if (!out) {
        WriteDbg("qzpack: cannot write %s", archivePath.c_str());
        return false;
    }
    bool ok = std::fwrite(index.data(), 1, index.size(), out) == index.size();
    std::vector<char> buffer(1 << 16);
    for (size_t i = 0; ok && i < files.size(); ++i) {
        FILE* in = std::fopen(files[i].second.c_str(), "rb");
        if (!in) {
            ok = false;
            break;
        }
        uint64_t copied = 0;
        size_t got;
        while (ok && (got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) {
            ok = std::fwrite(buffer.data(), 1, got, out) == got;
            copied += got;
        }
        std::fclose(in);
        // The index already holds the lengths found by stat. One byte more or less would shift
        // every later file away from its recorded offset, so the whole write fails.
        if (copied != lengths[i]) {
            WriteDbg("qzpack: %s changed while it was packed", files[i].second.c_str());
            ok = false;
        }
    }
    // Buffered bytes may reach the disk only on closing, so a full disk can show up first here.
    if (std::fclose(out) != 0) ok = false;
    if (!ok) WriteDbg("qzpack: writing %s failed", archivePath.c_str());
    return ok;
}

bool TPackArchive::PackFolder(std::string const& folder, std::string const& archivePath) {
    // A mistyped folder must not become an empty archive reported as made.
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        WriteDbg("qzpack: %s is not a folder", folder.c_str());
        return false;
    }
    std::vector<std::pair<std::string, std::string>> files;
    // The listing is complete before Write creates the output, so a new archive placed inside the
    // folder does not list itself.
    ListFolder(folder, std::string(), &files);
    return Write(files, archivePath);
}

bool TPackArchive::Extract(std::string const& archivePath, std::string const& folder) {
    TFile archive;
    if (!archive.Open(str("::") + archivePath.c_str(), kFileRead)) {
        WriteDbg("qzpack: cannot open %s", archivePath.c_str());
        return false;
    }
    std::vector<TPackEntry> entries;
    if (!TPackArchive::ReadIndex(archive, archivePath.c_str(), &entries)) {
        WriteDbg("qzpack: %s is not a pack archive", archivePath.c_str());
        return false;
    }
    std::vector<char> buffer;
    for (auto const& e : entries) {
        std::string target = folder + "/" + e.name;
        // A "/" was just joined in, so one is found. For folder "out" and name "a/b.txt" the
        // folder made is "out/a".
        size_t slash = target.rfind('/');
        if (!MakeFolders(target.substr(0, slash))) {
            WriteDbg("qzpack: cannot make the folder of %s", target.c_str());
            return false;
        }
        buffer.resize(e.length);
        // Needed for the first entry too, since ReadIndex leaves the archive inside its index; the
        // offsets need not be in ascending order either.
        archive.Seek(static_cast<long>(e.offset), kSeekFromStart);
        if (archive.Read(buffer.data(), e.length) != e.length) {
            WriteDbg("qzpack: %s is cut short", e.name.c_str());
            return false;
        }
        FILE* out = std::fopen(target.c_str(), "wb");
        if (!out) {
            WriteDbg("qzpack: cannot write %s", target.c_str());
            return false;
        }
        bool ok = std::fwrite(buffer.data(), 1, buffer.size(), out) == buffer.size();
        // fclose comes first in the condition so that the file is closed even when the write
        // failed.
        if (std::fclose(out) != 0 || !ok) {
            WriteDbg("qzpack: writing %s failed", target.c_str());
            return false;
        }
    }
    return true;
}
