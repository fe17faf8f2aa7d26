// Reading little-endian integers out of a byte buffer (the font and animation files store
// their numbers that way, whatever the machine).
#pragma once

#include <cstdint>

inline uint16_t ReadU16LE(unsigned char const* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline int16_t ReadS16LE(unsigned char const* p) {
    return static_cast<int16_t>(ReadU16LE(p));
}

inline uint32_t ReadU32LE(unsigned char const* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
