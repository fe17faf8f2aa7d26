// A packed colour 0xAARRGGBB. In memory (little-endian) the bytes are blue, green, red,
// alpha: the pixel type of locked textures and the vertex colour.
#pragma once

#include <cstdint>

class TColor;

class TColor32 {
public:
    TColor32() : argb(0) {}  // transparent black
    TColor32(uint32_t packed) : argb(packed) {}
    TColor32(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
        : argb((uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b)) {}
    // Each channel times 255, clamped to 0..255 and truncated (0.5 gives 127).
    TColor32(TColor const& c);

    unsigned char Alpha() const { return static_cast<unsigned char>(argb >> 24); }
    unsigned char Red() const { return static_cast<unsigned char>(argb >> 16); }
    unsigned char Green() const { return static_cast<unsigned char>(argb >> 8); }
    unsigned char Blue() const { return static_cast<unsigned char>(argb); }
    void SetAlpha(unsigned char alpha) { argb = (argb & 0x00FFFFFFu) | (uint32_t(alpha) << 24); }

    bool operator==(TColor32 const& o) const { return argb == o.argb; }
    bool operator!=(TColor32 const& o) const { return argb != o.argb; }

    uint32_t argb;
};
