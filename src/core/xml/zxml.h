// The compressed XML container: "ZXML", the compressed and the plain length (little-endian
// u32), then the XML text as one zlib stream.
#pragma once

#include <cstdint>
#include <string>

class TZxml {
public:
    static unsigned long const kHeaderSize = 12;
    // The largest plain text a container may claim (guards against decompression bombs).
    static uint32_t const kMaxPlainLength = 64u * 1024u * 1024u;

    static bool IsContainer(void const* data, unsigned long size);
    // Inflates a container of size bytes. False, with a log line naming label, when the
    // header is cut short, a length does not match or exceeds the bound, or the stream is broken.
    static bool Inflate(void const* data, unsigned long size, std::string* text, char const* label);
    // Wraps plain text in a container.
    static bool Wrap(void const* text, unsigned long size, std::string* container);
};
