// One stored file of a "QZPK" pack archive, read as a file of its own (read-only).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/io/file.h"

class TFlatFile : public TFileData {
public:
    TFlatFile() = default;
    ~TFlatFile() override;
    TFlatFile(TFlatFile const&) = delete;
    TFlatFile& operator=(TFlatFile const&) = delete;

    // Indexes the archives (names holding ".qzp") of a disk folder, in sorted name order.
    static void InitFlatFiles(str folder, std::map<str, str>& map);
    // Indexes one archive, given by a logical name ("::" and its path): every stored file
    // becomes map[lower-cased name] = "@index:offset,length".
    static void ReadFlatFile(std::map<str, str>& map, str path);

    // The logical names of the indexed archives; an archive's index is its position.
    static std::vector<str> mFlatFiles;

    bool Open(str name, eFileMode mode) override;
    bool Close() override;
    void Unget() override;
    void Seek(long offset, eFileSeek origin) override;
    unsigned long Size() override { return mLength; }
    long Tell() override { return static_cast<long>(mPosition); }
    unsigned long Read(void* buffer, unsigned long n) override;
    unsigned long Write(void const*, unsigned long) override { return 0; }
    bool AtEOF() override { return mAtEnd; }

private:
    void SeekArchive();

    TFile mArchive;
    eFileMode mMode = kFileRead;
    uint32_t mOffset = 0;
    uint32_t mLength = 0;
    uint32_t mPosition = 0;
    bool mAtEnd = true;
};
