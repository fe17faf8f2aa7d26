#include "converter.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace mvecfont {
namespace {

struct TGlyphOut {
    uint32_t code;
    int16_t minX, maxX, top, bottom, advance;
    std::vector<unsigned char> program;
};

struct TOutlineWriter {
    double unitScale;  // font units to stored units (1/128 of our font units)
    std::vector<unsigned char>* program;
    double lastX = 0.0, lastY = 0.0;  // the current point in font units (y up)
    bool any = false;
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;

    int16_t StoreX(double x) { return Store(x); }
    int16_t StoreY(double y) { return Store(-y); }
    int16_t Store(double v) {
        long stored = std::lround(v * unitScale);
        return static_cast<int16_t>(std::clamp<long>(stored, INT16_MIN, INT16_MAX));
    }
    void Point(double x, double y) {
        int16_t sx = StoreX(x), sy = StoreY(y);
        program->push_back(static_cast<unsigned char>(sx & 0xFF));
        program->push_back(static_cast<unsigned char>((sx >> 8) & 0xFF));
        program->push_back(static_cast<unsigned char>(sy & 0xFF));
        program->push_back(static_cast<unsigned char>((sy >> 8) & 0xFF));
        minX = std::min<int>(minX, sx);
        maxX = std::max<int>(maxX, sx);
        minY = std::min<int>(minY, sy);
        maxY = std::max<int>(maxY, sy);
    }
    void Move(double x, double y) {
        if (!any) {
            program->push_back(2);  // fill with colour 1
            program->push_back(1);
            any = true;
        }
        program->push_back(4);
        Point(x, y);
        lastX = x;
        lastY = y;
    }
    void Line(double x, double y) {
        program->push_back(5);
        Point(x, y);
        lastX = x;
        lastY = y;
    }
    void Conic(double cx, double cy, double x, double y) {
        program->push_back(6);
        Point(cx, cy);
        Point(x, y);
        lastX = x;
        lastY = y;
    }
    // A cubic becomes four quadratics, each with the control point that matches the
    // cubic's tangents best in the middle.
    void Cubic(double c1x, double c1y, double c2x, double c2y, double x, double y) {
        double p0x = lastX, p0y = lastY;
        auto at = [&](double t, double* ox, double* oy) {
            double u = 1.0 - t;
            *ox = u * u * u * p0x + 3 * u * u * t * c1x + 3 * u * t * t * c2x + t * t * t * x;
            *oy = u * u * u * p0y + 3 * u * u * t * c1y + 3 * u * t * t * c2y + t * t * t * y;
        };
        auto derivative = [&](double t, double* ox, double* oy) {
            double u = 1.0 - t;
            *ox = 3 * u * u * (c1x - p0x) + 6 * u * t * (c2x - c1x) + 3 * t * t * (x - c2x);
            *oy = 3 * u * u * (c1y - p0y) + 6 * u * t * (c2y - c1y) + 3 * t * t * (y - c2y);
        };
        const int pieces = 4;
        for (int i = 0; i < pieces; ++i) {
            double t0 = double(i) / pieces, t1 = double(i + 1) / pieces, h = t1 - t0;
            double ax, ay, bx, by, d0x, d0y, d1x, d1y;
            at(t0, &ax, &ay);
            at(t1, &bx, &by);
            if (i == pieces - 1) {
                bx = x;
                by = y;
            }
            derivative(t0, &d0x, &d0y);
            derivative(t1, &d1x, &d1y);
            // Midpoint of the two tangent estimates of the control point.
            double cx = 0.5 * ((ax + d0x * h / 2) + (bx - d1x * h / 2));
            double cy = 0.5 * ((ay + d0y * h / 2) + (by - d1y * h / 2));
            Conic(cx, cy, bx, by);
        }
    }
};

int MoveTo(FT_Vector const* to, void* user) {
    static_cast<TOutlineWriter*>(user)->Move(to->x, to->y);
    return 0;
}
int LineTo(FT_Vector const* to, void* user) {
    static_cast<TOutlineWriter*>(user)->Line(to->x, to->y);
    return 0;
}
int ConicTo(FT_Vector const* control, FT_Vector const* to, void* user) {
    static_cast<TOutlineWriter*>(user)->Conic(control->x, control->y, to->x, to->y);
    return 0;
}
int CubicTo(FT_Vector const* c1, FT_Vector const* c2, FT_Vector const* to, void* user) {
    static_cast<TOutlineWriter*>(user)->Cubic(c1->x, c1->y, c2->x, c2->y, to->x, to->y);
    return 0;
}

void Put16(std::vector<unsigned char>* out, unsigned v) {
    out->push_back(static_cast<unsigned char>(v & 0xFF));
    out->push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
void Put32(std::vector<unsigned char>* out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

std::vector<TCodeRange> DefaultRanges() {
    return {{0x20, 0x7E},     {0xA1, 0xFF},     {0x2C6, 0x2C6},   {0x2DC, 0x2DC},
            {0x200E, 0x2027}, {0x202A, 0x206F}, {0x20A0, 0x20CF}, {0x2100, 0x2183}};
}

bool ParseRanges(std::string const& text, std::vector<TCodeRange>* ranges) {
    ranges->clear();
    size_t pos = 0;
    while (pos < text.size()) {
        size_t comma = text.find(',', pos);
        std::string item = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        pos = comma == std::string::npos ? text.size() : comma + 1;
        size_t dash = item.find('-');
        char* end = nullptr;
        std::string first = item.substr(0, dash);
        std::string last = dash == std::string::npos ? first : item.substr(dash + 1);
        if (first.empty() || last.empty()) return false;
        unsigned long a = std::strtoul(first.c_str(), &end, 16);
        if (*end) return false;
        unsigned long b = std::strtoul(last.c_str(), &end, 16);
        if (*end || b < a || b > 0x10FFFF) return false;
        ranges->push_back({static_cast<uint32_t>(a), static_cast<uint32_t>(b)});
    }
    return !ranges->empty();
}

bool Convert(std::string const& fontPath, std::vector<TCodeRange> const& ranges,
             std::vector<unsigned char>* out, std::string* error) {
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0) {
        *error = "FreeType could not start";
        return false;
    }
    FT_Face face;
    if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0) {
        *error = "cannot open font " + fontPath;
        FT_Done_FreeType(library);
        return false;
    }
    double unitScale = kUnitsPerEm / face->units_per_EM * 128.0;

    std::vector<uint32_t> codes;
    for (TCodeRange const& range : ranges)
        for (uint32_t code = range.first; code <= range.second; ++code) codes.push_back(code);
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());

    FT_Outline_Funcs funcs = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    std::vector<TGlyphOut> glyphs;
    for (uint32_t code : codes) {
        FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0) continue;
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
            continue;
        if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) continue;
        TGlyphOut glyph;
        glyph.code = code;
        TOutlineWriter writer;
        writer.unitScale = unitScale;
        writer.program = &glyph.program;
        if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &writer) != 0) continue;
        glyph.program.push_back(8);
        bool empty = !writer.any;
        glyph.minX = empty ? 0 : static_cast<int16_t>(writer.minX);
        glyph.maxX = empty ? 0 : static_cast<int16_t>(writer.maxX);
        glyph.top = empty ? 0 : static_cast<int16_t>(writer.minY);
        glyph.bottom = empty ? 0 : static_cast<int16_t>(writer.maxY);
        glyph.advance = writer.Store(static_cast<double>(face->glyph->metrics.horiAdvance));
        glyphs.push_back(std::move(glyph));
        if (glyphs.size() == 65535) break;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (glyphs.empty()) {
        *error = "the font has none of the requested characters";
        return false;
    }

    static unsigned char const kMagic[4] = {'M', 'V', 'C', '4'};
    out->assign(kMagic, kMagic + 4);
    Put16(out, static_cast<unsigned>(glyphs.size()));
    out->insert(out->end(), 6, 0);
    uint32_t programOffset = static_cast<uint32_t>(12 + 18 * glyphs.size());
    for (TGlyphOut const& glyph : glyphs) {
        Put32(out, glyph.code);
        Put16(out, static_cast<uint16_t>(glyph.minX));
        Put16(out, static_cast<uint16_t>(glyph.maxX));
        Put16(out, static_cast<uint16_t>(glyph.top));
        Put16(out, static_cast<uint16_t>(glyph.bottom));
        Put16(out, static_cast<uint16_t>(glyph.advance));
        Put32(out, programOffset);
        programOffset += static_cast<uint32_t>(glyph.program.size());
    }
    for (TGlyphOut const& glyph : glyphs) out->insert(out->end(), glyph.program.begin(), glyph.program.end());
    return true;
}

std::string ToCppSource(std::vector<unsigned char> const& bytes, std::string const& name) {
    std::string text = "// Made by the font converter at build time; do not edit.\n";
    text += "extern unsigned long const " + name + "Size;\n";
    text += "extern unsigned char const " + name + "[];\n";
    text += "unsigned long const " + name + "Size = " + std::to_string(bytes.size()) + ";\n";
    text += "unsigned char const " + name + "[] = {\n";
    char item[8];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(item, sizeof item, "%u,", bytes[i]);
        text += item;
        if (i % 24 == 23) text += '\n';
    }
    text += "\n};\n";
    return text;
}

}  // namespace mvecfont
