/*
 * Backs the file interface with one stdio stream. Open closes any earlier stream first, and
 * without a stream the other calls do nothing or return zero, except that Close reports success
 * and AtEOF true.
 */
#include "core/io/diskfiledata.h"

TDiskFileData::~TDiskFileData() {
    Close();
}

bool TDiskFileData::Open(str name, eFileMode mode) {
    Close();
    if (name.empty()) return false;
    // Modes not named below open for reading.
    char const* how = "r";
    if (mode == kFileWrite || mode == kFileWriteText) how = "w";
    if (mode == kFileAppend || mode == kFileAppendText) how = "a";
    mStream = std::fopen(name.c_str(), how);
    mWriting = mStream && how[0] != 'r';
    return mStream != nullptr;
}

bool TDiskFileData::Close() {
    bool ok = true;
    if (mStream) {
        // fwrite only fills the stream's buffer: bytes the disk refuses (a full disk) show in
        // the flush, the stream's error flag or fclose's result.
        if (mWriting && std::fflush(mStream) != 0) ok = false;
        // The error flag must be read before fclose, which ends the stream's life even when it
        // fails.
        if (std::ferror(mStream) != 0) ok = false;
        if (std::fclose(mStream) != 0) ok = false;
    }
    mStream = nullptr;
    mWriting = false;
    mLastByte = -1;
    return ok;
}

// Steps back one byte at most: after reading "abc" the next read starts with "c", and a second
// call does nothing until another read.
void TDiskFileData::Unget() {
    if (!mStream || mLastByte < 0) return;
    std::ungetc(mLastByte, mStream);
    mLastByte = -1;
}

void TDiskFileData::Seek(long offset, eFileSeek origin) {
    if (!mStream) return;
    int whence = SEEK_CUR;
    if (origin == kSeekFromStart) whence = SEEK_SET;
    if (origin == kSeekFromEnd) whence = SEEK_END;
    std::fseek(mStream, offset, whence);
    mLastByte = -1;
}

unsigned long TDiskFileData::Size() {
    if (!mStream) return 0;
    long here = Tell();
    std::fseek(mStream, 0, SEEK_END);
    long size = Tell();
    // Puts the position back, so asking for the size does not disturb reading.
    std::fseek(mStream, here, SEEK_SET);
    return size < 0 ? 0 : static_cast<unsigned long>(size);
}

long TDiskFileData::Tell() {
    return mStream ? std::ftell(mStream) : 0;
}

unsigned long TDiskFileData::Read(void* buffer, unsigned long n) {
    if (!mStream || !buffer || n == 0) return 0;
    unsigned long got = std::fread(buffer, 1, n, mStream);
    if (got > 0) mLastByte = static_cast<unsigned char*>(buffer)[got - 1];
    return got;
}

unsigned long TDiskFileData::Write(void const* buffer, unsigned long n) {
    if (!mStream || !buffer || n == 0) return 0;
    return std::fwrite(buffer, 1, n, mStream);
}

bool TDiskFileData::AtEOF() {
    // Turns true only after a read has tried to pass the end: reading exactly 10 bytes of a
    // 10-byte file leaves it false.
    return !mStream || std::feof(mStream) != 0;
}
