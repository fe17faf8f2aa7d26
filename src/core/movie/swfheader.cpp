#include "core/movie/swfheader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/base/debug.h"
#include "core/io/file.h"

namespace {

// After the eight bytes of signature, version and length: the stage rectangle (at most 17
// bytes), the frame rate (2) and the frame count (2).
constexpr size_t kMaxBodyHeader = 17 + 4;

// Inflates the start of a compressed body into out; the number of bytes produced, or -1
// when the stream is broken.
long InflateStart(unsigned char const* in, size_t inSize, unsigned char* out, size_t outSize) {
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (inflateInit(&stream) != Z_OK) return -1;
    stream.next_in = const_cast<unsigned char*>(in);
    stream.avail_in = static_cast<uInt>(inSize);
    stream.next_out = out;
    stream.avail_out = static_cast<uInt>(outSize);
    long produced = -1;
    while (true) {
        int result = inflate(&stream, Z_SYNC_FLUSH);
        if (stream.avail_out == 0 || result == Z_STREAM_END) {
            produced = static_cast<long>(outSize - stream.avail_out);
            break;
        }
        if (result == Z_BUF_ERROR) {  // the input ran out first: a cut file
            produced = static_cast<long>(outSize - stream.avail_out);
            break;
        }
        if (result != Z_OK) break;
    }
    inflateEnd(&stream);
    return produced;
}

// The number of bytes a zlib stream inflates to, counted up to limit (the rest is not inflated);
// a broken or cut stream counts what came before the break.
uint64_t InflatedLength(unsigned char const* in, size_t inSize, uint64_t limit) {
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (inflateInit(&stream) != Z_OK) return 0;
    std::vector<unsigned char> scratch(64 * 1024);
    uint64_t produced = 0;
    stream.next_in = const_cast<unsigned char*>(in);
    stream.avail_in = static_cast<uInt>(std::min<size_t>(inSize, UINT32_MAX));
    while (produced < limit) {
        stream.next_out = scratch.data();
        stream.avail_out = static_cast<uInt>(scratch.size());
        int const result = inflate(&stream, Z_NO_FLUSH);
        produced += scratch.size() - stream.avail_out;
        if (result != Z_OK) break;
    }
    inflateEnd(&stream);
    return produced;
}

// Reads bit fields most significant bit first, as the stage rectangle stores them.
class TBitReader {
public:
    TBitReader(unsigned char const* bytes) : mBytes(bytes) {}
    uint32_t Read(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i, ++mBit) {
            value = (value << 1) | ((mBytes[mBit / 8] >> (7 - mBit % 8)) & 1u);
        }
        return value;
    }
    int32_t ReadSigned(int count) {
        uint32_t value = Read(count);
        if (count > 0 && count < 32 && (value & (1u << (count - 1))) != 0) value |= ~0u << count;
        return static_cast<int32_t>(value);
    }

private:
    unsigned char const* mBytes;
    size_t mBit = 0;
};

}  // namespace

bool TSwfHeader::Parse(unsigned char const* bytes, size_t size, char const* name) {
    if (!name) name = "";
    if (!bytes || size < 8) {
        WriteDbg("Flash movie %s: the file ends inside its header", name);
        return false;
    }
    bool compressed = std::memcmp(bytes, "CWS", 3) == 0;
    if (!compressed && std::memcmp(bytes, "FWS", 3) != 0) {
        if (std::memcmp(bytes, "ZWS", 3) == 0) {
            WriteDbg("Flash movie %s: LZMA-compressed movies are not supported", name);
        } else {
            WriteDbg("Flash movie %s: not a Flash movie", name);
        }
        return false;
    }
    unsigned char body[kMaxBodyHeader];
    size_t bodySize = 0;
    if (compressed) {
        long produced = InflateStart(bytes + 8, size - 8, body, sizeof body);
        if (produced < 0) {
            WriteDbg("Flash movie %s: the compressed body is broken", name);
            return false;
        }
        bodySize = static_cast<size_t>(produced);
    } else {
        bodySize = std::min(size - 8, sizeof body);
        std::memcpy(body, bytes + 8, bodySize);
    }
    size_t rectBytes = 0;
    if (bodySize > 0) {
        int bits = body[0] >> 3;
        rectBytes = (5 + 4 * static_cast<size_t>(bits) + 7) / 8;
    }
    if (bodySize == 0 || bodySize < rectBytes + 4) {
        WriteDbg("Flash movie %s: the file ends inside its header", name);
        return false;
    }
    TBitReader reader(body);
    int bits = static_cast<int>(reader.Read(5));
    int32_t xMin = reader.ReadSigned(bits);
    int32_t xMax = reader.ReadSigned(bits);
    int32_t yMin = reader.ReadSigned(bits);
    int32_t yMax = reader.ReadSigned(bits);

    mCompressed = compressed;
    mVersion = bytes[3];
    mFileLength = static_cast<uint32_t>(bytes[4]) | (static_cast<uint32_t>(bytes[5]) << 8) |
                  (static_cast<uint32_t>(bytes[6]) << 16) | (static_cast<uint32_t>(bytes[7]) << 24);
    mStageWidth = static_cast<int>((static_cast<int64_t>(xMax) - xMin) / 20);
    mStageHeight = static_cast<int>((static_cast<int64_t>(yMax) - yMin) / 20);
    unsigned char const* tail = body + rectBytes;
    mFrameRate = static_cast<float>(tail[1]) + static_cast<float>(tail[0]) / 256.0f;
    mFrameCount = tail[2] | (tail[3] << 8);
    return true;
}

bool TSwfHeader::HoldsItsLength(unsigned char const* bytes, size_t size, char const* name) const {
    if (!name) name = "";
    uint64_t const needed = mFileLength;
    if (!bytes || size < 8) return needed == 0;
    uint64_t held = size;
    if (mCompressed) held = 8 + InflatedLength(bytes + 8, size - 8, needed > 8 ? needed - 8 : 0);
    if (held >= needed) return true;
    // The same line as for any file that is not a movie: the player could not play it either.
    WriteDbg("Flash movie %s: not a Flash movie (its header gives %u bytes, the file holds %llu%s)", name,
             mFileLength, static_cast<unsigned long long>(held), mCompressed ? " once inflated" : "");
    return false;
}

bool TSwfHeader::ReadFile(str name) {
    TFile file;
    if (!file.Open(name, kFileRead)) {
        WriteDbg("Flash movie %s: cannot open the file", name.c_str());
        return false;
    }
    // The whole file: its length is checked against the header's.
    std::vector<unsigned char> bytes(file.Size());
    unsigned long got = bytes.empty() ? 0 : file.Read(bytes.data(), bytes.size());
    file.Close();
    return Parse(bytes.data(), got, name.c_str()) && HoldsItsLength(bytes.data(), got, name.c_str());
}
