/*
 * Turns the files stored in pack archives into files that can be opened on their own. Indexing
 * comes first: InitFlatFiles hands a folder's archives to ReadFlatFile, which appends each
 * readable one to mFlatFiles and maps its stored names to "@index:offset,length" texts. Open later
 * parses such a text, finds the archive path by its index and opens the archive again through a
 * TFile of its own. From then on the object is a window of mLength bytes starting at mOffset, and
 * Seek, Unget and Open move the archive's position along with mPosition.
 */
#include "core/io/flatfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "core/base/debug.h"
#include "core/io/directorysearch.h"
#include "core/io/packarchive.h"

std::vector<str> TFlatFile::mFlatFiles;

namespace {

// Reads a decimal number of at most max; *text moves past it.
bool ParseNumber(char const** text, long long max, long long* value) {
    // strtoll would accept leading blanks and a sign, so the first character must be a digit.
    if (**text < '0' || **text > '9') return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(*text, &end, 10);
    if (errno != 0 || v > max) return false;
    *value = v;
    *text = end;
    return true;
}

}  // namespace

TFlatFile::~TFlatFile() {
    Close();
}

void TFlatFile::InitFlatFiles(str folder, std::map<str, str>& map) {
    TDirectorySearch search(folder.c_str());
    std::vector<str> archives;
    str name;
    while (search.GetNextFile(&name, nullptr)) {
        if (name.find(str(".qzp")) != str::npos) archives.push_back(name);
    }
    // Sorted because a directory search promises no order, and a later archive replaces names an
    // earlier one put into the map: with "a.qzp" and "b.qzp" both holding "x.png", the entry from
    // "b.qzp" stays.
    std::sort(archives.begin(), archives.end());
    for (auto const& archive : archives) ReadFlatFile(map, str("::") + folder + "/" + archive);
}

void TFlatFile::ReadFlatFile(std::map<str, str>& map, str path) {
    int index = static_cast<int>(mFlatFiles.size());
    TFile archive;
    if (!archive.Open(path, kFileRead)) return;
    std::vector<TPackEntry> entries;
    if (!TPackArchive::ReadIndex(archive, path, &entries)) return;
    // Added only once the index has been read, so that index, taken from the size beforehand, is
    // this archive's position. The second archive's entry at offset 100 with 20 bytes becomes
    // "@1:100,20".
    mFlatFiles.push_back(path);
    for (auto const& entry : entries) {
        str key(entry.name.c_str());
        key.downcase();
        map[key] = str::getFormatted("@%d:%ld,%ld", index, static_cast<long>(entry.offset),
                                     static_cast<long>(entry.length));
    }
}

bool TFlatFile::Open(str name, eFileMode mode) {
    Close();
    char const* text = name.c_str();
    long long index = 0;
    long long offset = 0;
    long long length = 0;
    if (*text++ != '@' || !ParseNumber(&text, 0x7FFFFFFF, &index) || *text++ != ':' ||
        !ParseNumber(&text, 0x7FFFFFFF, &offset) || *text++ != ',' ||
        !ParseNumber(&text, 0x7FFFFFFF, &length) || *text != '\0') {
        WriteDbg("Pack entry name %s is malformed", name.c_str());
        return false;
    }
    if (index >= static_cast<long long>(mFlatFiles.size())) return false;
    if (!mArchive.Open(mFlatFiles[static_cast<size_t>(index)], kFileRead)) return false;
    // The archive is opened anew here, so the range is checked against its present size. Both
    // numbers are at most 0x7FFFFFFF, so their sum cannot overflow a long long.
    if (static_cast<unsigned long long>(offset + length) > mArchive.Size()) {
        WriteDbg("Pack entry %s lies past the end of %s", name.c_str(), mFlatFiles[index].c_str());
        mArchive.Close();
        return false;
    }
    mOffset = static_cast<uint32_t>(offset);
    mLength = static_cast<uint32_t>(length);
    mMode = mode;  // stored, not tested: a write mode reads all the same
    mAtEnd = false;
    mPosition = 0;
    SeekArchive();
    return true;
}

bool TFlatFile::Close() {
    mLength = 0;
    mPosition = 0;
    mArchive.Close();
    mAtEnd = true;
    return true;
}

void TFlatFile::SeekArchive() {
    // Position 0 of the stored file is byte mOffset of the archive. Read takes its bytes from
    // wherever the archive stands, so a change of mPosition outside Read needs this call.
    mArchive.Seek(static_cast<long>(mOffset) + mPosition, kSeekFromStart);
}

unsigned long TFlatFile::Read(void* buffer, unsigned long n) {
    if (!mArchive.IsOpen() || !buffer) return 0;
    // The end flag is set only when more is asked for than remains, as in stdio: reading exactly
    // the last byte leaves AtEOF false until the next read.
    if (mPosition + static_cast<unsigned long long>(n) > mLength) {
        n = mLength - mPosition;
        mAtEnd = true;
    }
    auto* out = static_cast<unsigned char*>(buffer);
    if (mMode == kFileReadText) {
        unsigned long stored = 0;
        while (stored < n && mPosition < mLength) {
            // Dropped carriage returns (13) leave room in the buffer, so reading goes on until it
            // is filled. With n = 4 and the bytes a, 13, 10, b, c, the first pass keeps 3 and the
            // second fetches c. mPosition counts stored bytes, including the dropped ones.
            unsigned long got =
                mArchive.Read(out + stored, std::min<unsigned long>(n - stored, mLength - mPosition));
            if (got == 0) break;
            mPosition += static_cast<uint32_t>(got);
            unsigned long kept = stored;
            for (unsigned long i = stored; i < stored + got; ++i) {
                if (out[i] != 13) out[kept++] = out[i];
            }
            stored = kept;
        }
        return stored;
    }
    unsigned long got = mArchive.Read(out, n);
    mPosition += static_cast<uint32_t>(got);
    return got;
}

void TFlatFile::Seek(long offset, eFileSeek origin) {
    if (origin == kSeekFromStart)
        mPosition = static_cast<uint32_t>(offset);
    else if (origin == kSeekFromEnd)
        mPosition = static_cast<uint32_t>(mLength + offset);
    else if (origin == kSeekFromCurrent)
        mPosition = static_cast<uint32_t>(mPosition + offset);
    if (mPosition > mLength)
        mPosition = mLength;
    else
        mAtEnd = false;
    SeekArchive();
}

void TFlatFile::Unget() {
    if (mPosition == 0) return;
    --mPosition;
    mAtEnd = false;
    SeekArchive();
}
