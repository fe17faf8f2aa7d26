// The fuzz input as a read-only memory file under a logical name, for readers that take a
// file name. The registration is undone when the object goes, so iterations share nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/io/file.h"
#include "core/io/memoryfile.h"

class TFuzzFile {
public:
    TFuzzFile(char const* name, uint8_t const* data, size_t size)
        : mName(name), mBytes(new uint8_t[size + 1]), mSize(static_cast<unsigned int>(size)) {
        if (size) std::memcpy(mBytes.get(), data, size);
        mBytes[size] = 0;
        TFile::AddMemoryFile(mName, mBytes.get(), mSize);
    }
    ~TFuzzFile() {
        str key = mName;
        key.downcase();
        TFile::mResourceMap.erase(key);
        TMemoryFile::ForgetBlocks();
    }
    TFuzzFile(TFuzzFile const&) = delete;
    TFuzzFile& operator=(TFuzzFile const&) = delete;

    char const* Name() const { return mName.c_str(); }
    // The bytes with a zero byte behind them (size() + 1 bytes).
    char* Text() { return reinterpret_cast<char*>(mBytes.get()); }
    unsigned int Size() const { return mSize; }

private:
    str mName;
    std::unique_ptr<uint8_t[]> mBytes;
    unsigned int mSize;
};
