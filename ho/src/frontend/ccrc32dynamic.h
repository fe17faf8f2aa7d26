// The CRC-32 (IEEE 802.3, as zip and PNG use it) of a whole logical file, read in blocks, or of
// bytes in memory.
#pragma once

#include "core/base/str.h"

class CCrc32Dynamic {
public:
    CCrc32Dynamic() = default;
    virtual ~CCrc32Dynamic() = default;
    CCrc32Dynamic(CCrc32Dynamic const&) = delete;
    CCrc32Dynamic& operator=(CCrc32Dynamic const&) = delete;

    // Makes the checksum ready (zlib's table of the reflected polynomial 0xEDB88320);
    // nothing is computed before.
    void Init();

    // The CRC-32 of the file's bytes. False when the table is not ready (crc is then
    // 0xFFFFFFFF) or the file does not open (crc is then 0, the CRC of no bytes).
    bool FileCrc32Streams(str fileName, unsigned long& crc) const;
    // The CRC-32 of bytes in memory (0xFFFFFFFF when the table is not ready).
    unsigned long BufferCrc32(void const* data, unsigned long size) const;

    static unsigned int const kBlockSize = 4096;

private:
    bool mReady = false;
};
