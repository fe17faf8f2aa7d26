/*
 * Computes checksums by feeding zlib a running sum piece by piece, so neither a file nor a large
 * buffer needs a single call. Init has to run first, or both methods give 0xFFFFFFFF.
 */
#include "frontend/ccrc32dynamic.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "core/io/file.h"

void CCrc32Dynamic::Init() {
    // zlib builds its table once, on first use.
    mReady = get_crc_table() != nullptr;
}

bool CCrc32Dynamic::FileCrc32Streams(str fileName, unsigned long& crc) const {
    crc = 0xFFFFFFFFul;
    if (!mReady) return false;
    uLong sum = crc32(0L, Z_NULL, 0);
    TFile file;
    bool const opened = file.Open(fileName, kFileRead);
    if (opened) {
        std::vector<unsigned char> block(kBlockSize);
        // A read of 0 bytes ends the loop; a short last block adds only the bytes it got.
        while (unsigned long got = file.Read(block.data(), kBlockSize)) {
            sum = crc32(sum, block.data(), static_cast<uInt>(got));
        }
        file.Close();
    }
    crc = sum;
    return opened;
}

unsigned long CCrc32Dynamic::BufferCrc32(void const* data, unsigned long size) const {
    if (!mReady) return 0xFFFFFFFFul;
    uLong sum = crc32(0L, Z_NULL, 0);
    auto const* bytes = static_cast<Bytef const*>(data);
    // zlib takes at most 4 GiB a call.
    while (size > 0) {
        // Parts of 1 GiB also fit uInt: 2.5 GiB goes as 1, 1 and 0.5.
        uInt const part = static_cast<uInt>(std::min<unsigned long>(size, 0x40000000ul));
        sum = crc32(sum, bytes, part);
        bytes += part;
        size -= part;
    }
    return sum;
}
