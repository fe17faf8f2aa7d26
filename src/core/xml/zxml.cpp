/*
 * Packs XML text into the ZXML container and unpacks it again with zlib's one-call functions.
 * Inflate checks the header's lengths against the bytes present and the size limit before it
 * allocates or inflates anything.
 */
#include "core/xml/zxml.h"

#include <zlib.h>

#include <cstring>

#include "core/base/debug.h"

namespace {

// Built byte by byte, so neither the host's byte order nor the alignment of p matters: 00 01 00 00
// gives 256.
uint32_t GetU32(unsigned char const* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void PutU32(std::string* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

bool TZxml::IsContainer(void const* data, unsigned long size) {
    return data && size >= 4 && std::memcmp(data, "ZXML", 4) == 0;
}

bool TZxml::Inflate(void const* data, unsigned long size, std::string* text, char const* label) {
    if (!label) label = "(memory)";
    // IsContainer accepts four bytes; the second test makes the reads up to byte 11 valid and
    // keeps size - kHeaderSize from wrapping below zero.
    if (!IsContainer(data, size) || size < kHeaderSize) {
        WriteDbg("ZXML %s: header cut short", label);
        return false;
    }
    auto const* bytes = static_cast<unsigned char const*>(data);
    uint32_t compressed = GetU32(bytes + 4);
    uint32_t plain = GetU32(bytes + 8);
    if (compressed > size - kHeaderSize) {
        WriteDbg("ZXML %s: stream of %u bytes claimed, %lu present", label, compressed, size - kHeaderSize);
        return false;
    }
    if (plain > kMaxPlainLength) {
        WriteDbg("ZXML %s: plain length %u exceeds the limit of %u bytes", label, plain, kMaxPlainLength);
        return false;
    }
    text->assign(plain, '\0');
    uLongf produced = plain;
    int status =
        uncompress(reinterpret_cast<Bytef*>(&(*text)[0]), &produced, bytes + kHeaderSize, compressed);
    // zlib reports Z_OK for a stream shorter than claimed as well, so the length produced is
    // compared too.
    if (status != Z_OK || produced != plain) {
        WriteDbg("ZXML %s: the stream does not inflate to %u bytes (zlib status %d)", label, plain, status);
        text->clear();
        return false;
    }
    return true;
}

bool TZxml::Wrap(void const* text, unsigned long size, std::string* container) {
    if (size > kMaxPlainLength) {
        WriteDbg("ZXML: text of %lu bytes is above the limit", size);
        return false;
    }
    uLongf bound = compressBound(size);
    std::string stream(bound, '\0');
    // bound goes in as the buffer's capacity and comes back as the length written.
    if (compress2(reinterpret_cast<Bytef*>(&stream[0]), &bound, static_cast<Bytef const*>(text), size,
                  Z_BEST_COMPRESSION) != Z_OK) {
        WriteDbg("ZXML: compression failed");
        return false;
    }
    container->assign("ZXML");
    PutU32(container, static_cast<uint32_t>(bound));
    PutU32(container, static_cast<uint32_t>(size));
    container->append(stream.data(), bound);
    return true;
}
