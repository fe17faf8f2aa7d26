// A file on disk, read and written through stdio.
#pragma once

#include <cstdio>

#include "core/io/file.h"

class TDiskFileData : public TFileData {
public:
    TDiskFileData() = default;
    ~TDiskFileData() override;
    TDiskFileData(TDiskFileData const&) = delete;
    TDiskFileData& operator=(TDiskFileData const&) = delete;

    bool Open(str name, eFileMode mode) override;
    bool Close() override;
    void Unget() override;
    void Seek(long offset, eFileSeek origin) override;
    unsigned long Size() override;
    long Tell() override;
    unsigned long Read(void* buffer, unsigned long n) override;
    unsigned long Write(void const* buffer, unsigned long n) override;
    bool AtEOF() override;

private:
    FILE* mStream = nullptr;
    bool mWriting = false;  // opened to write or append
    int mLastByte = -1;     // the last byte read, for Unget
};
