// A block of the program's own memory registered under a logical name (read-only).
#pragma once

#include <cstdint>
#include <map>

#include "core/io/file.h"

class TMemoryFile : public TFileData {
public:
    TMemoryFile() = default;
    ~TMemoryFile() override = default;

    // map[lower-cased name] = the "&address,size" name of the block; the caller keeps the block alive.
    static void AddFile(std::map<str, str>& map, str name, void* data, unsigned int size);
    // The resolved name of a block ("&" followed by its address and size in decimal).
    static str BlockName(void const* data, unsigned int size);
    // Forgets every registered block (at shutdown of the file system).
    static void ForgetBlocks();

    bool Open(str name, eFileMode mode) override;
    bool Close() override;
    void Unget() override;
    void Seek(long offset, eFileSeek origin) override;
    unsigned long Size() override { return mSize; }
    long Tell() override { return static_cast<long>(mPosition); }
    unsigned long Read(void* buffer, unsigned long n) override;
    unsigned long Write(void const*, unsigned long) override { return 0; }
    bool AtEOF() override { return mPosition == mSize; }

private:
    unsigned char const* mBase = nullptr;
    uint32_t mPosition = 0;
    uint32_t mSize = 0;
    eFileMode mMode = kFileRead;
};
