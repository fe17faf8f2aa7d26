// Builds glyph programs and ".mvec" images for the text tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// Assembles a glyph program byte by byte. Calls chain because each returns the same object, and
// the result is read from bytes. Neither the opcodes nor their order are checked, which lets tests
// build malformed programs too.
class TGlyphProgram {
public:
    TGlyphProgram& Fill(unsigned char n) { return Op(2).Byte(n); }
    TGlyphProgram& Move(float x, float y) { return Op(4).Coord(x).Coord(y); }
    TGlyphProgram& Line(float x, float y) { return Op(5).Coord(x).Coord(y); }
    TGlyphProgram& Curve(float cx, float cy, float x, float y) {
        return Op(6).Coord(cx).Coord(cy).Coord(x).Coord(y);
    }
    TGlyphProgram& End() { return Op(8); }
    TGlyphProgram& Op(unsigned char op) { return Byte(op); }
    TGlyphProgram& Byte(unsigned char b) {
        bytes.push_back(b);
        return *this;
    }
    TGlyphProgram& Coord(float v) {
        // Signed fixed point with 7 fraction bits, low byte first: 2.5 becomes 320, stored as 0x40
        // 0x01. v must lie from -256 to just under 256 to fit.
        int16_t s = static_cast<int16_t>(v * 128.0f);
        bytes.push_back(static_cast<unsigned char>(s & 0xFF));
        bytes.push_back(static_cast<unsigned char>((s >> 8) & 0xFF));
        return *this;
    }
    // A filled axis-aligned box in font units.
    TGlyphProgram& Box(float x0, float y0, float x1, float y1) {
        // The last line returns to the starting corner, which closes the contour.
        return Fill(1).Move(x0, y0).Line(x1, y0).Line(x1, y1).Line(x0, y1).Line(x0, y0);
    }
    std::vector<unsigned char> bytes;
};

struct TTestGlyph {
    uint32_t code;
    // y grows downwards from the baseline, so a letter standing on it has a negative top and a
    // bottom of 0.
    int16_t minX, maxX, top, bottom, advance;  // font units
    std::vector<unsigned char> program;
};

// A ".mvec" image of the glyphs (given in code order); metrics are stored times 128.
inline std::vector<unsigned char> MakeMvec(std::vector<TTestGlyph> const& glyphs) {
    std::vector<unsigned char> out = {'M', 'V', 'C', '4'};
    auto put16 = [&out](int v) {
        out.push_back(static_cast<unsigned char>(v & 0xFF));
        out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
    };
    auto put32 = [&](uint32_t v) {
        put16(static_cast<int>(v & 0xFFFF));
        put16(static_cast<int>(v >> 16));
    };
    put16(static_cast<int>(glyphs.size()));
    // Pads the header to 12 bytes, after 4 of magic and 2 of count.
    out.insert(out.end(), 6, 0);
    // Programs follow the 18-byte records; with five glyphs the first starts at 12 + 90 = 102.
    uint32_t offset = static_cast<uint32_t>(12 + 18 * glyphs.size());
    for (TTestGlyph const& g : glyphs) {
        put32(g.code);
        put16(g.minX * 128);
        put16(g.maxX * 128);
        put16(g.top * 128);
        put16(g.bottom * 128);
        put16(g.advance * 128);
        put32(offset);
        offset += static_cast<uint32_t>(g.program.size());
    }
    for (TTestGlyph const& g : glyphs) out.insert(out.end(), g.program.begin(), g.program.end());
    return out;
}

// The array comes from new[] and belongs to the caller.
inline unsigned char* CopyImage(std::vector<unsigned char> const& image) {
    unsigned char* copy = new unsigned char[image.size()];
    std::memcpy(copy, image.data(), image.size());
    return copy;
}
