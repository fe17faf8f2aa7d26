/*
 * Checks a font image once, in the constructor, and then answers glyph queries straight from its
 * bytes. Parse walks the record table, validates each glyph program and derives the ascent, the
 * descent and a vertical squeeze per glyph. If it fails, the constructor resets the font to 0
 * glyphs, and the index checks in the getters then answer with neutral values. Callers turn a code
 * point into an index with GetGlyphIndex and pass that index to the other getters.
 */
#include "core/text/mvecfont.h"

#include <algorithm>
#include <cstring>

#include "core/base/debug.h"
#include "core/base/littleendian.h"

namespace {
constexpr unsigned long kHeaderSize = 12;
// A record is a 4-byte code point, five 2-byte metrics from offset 4 and a 4-byte program offset
// at 14: 4 + 10 + 4 = 18.
constexpr unsigned long kRecordSize = 18;

}  // namespace

TMvecFont::TMvecFont(unsigned char* image, unsigned long size, char const* name)
    : mImage(image), mSize(image ? size : 0) {
    if (!Parse(name ? name : "")) {
        // Parse can fail halfway with codes or an ascent already filled in, so all it derives is
        // reset.
        mGlyphCount = 0;
        mCodes.clear();
        mSqueeze.clear();
        mAscent = 0.0f;
        mDescent = 0.0f;
    }
}

TMvecFont::~TMvecFont() {
    delete[] mImage;
}

// The rasteriser runs a program without knowing the buffer's size, so it relies on this walk
// having found the end command within bounds.
bool TMvecFont::IsValidProgram(unsigned char const* buffer, unsigned long size, unsigned long offset) {
    unsigned long pos = offset;
    int newShapes = 0;
    bool inContour = false;
    bool hasSegment = false;
    int16_t startX = 0, startY = 0, curX = 0, curY = 0;
    // A move with no segment after it counts as closed. The comparison is on the raw 16-bit
    // values, so it is exact.
    auto contourClosed = [&]() { return !inContour || !hasSegment || (curX == startX && curY == startY); };
    while (pos < size) {
        unsigned char op = buffer[pos];
        unsigned long operands = 0;
        switch (op) {
            case 1:
                operands = 0;
                break;
            case 2:
            case 3:
                operands = 1;
                break;
            case 4:
            case 5:
                operands = 4;
                break;
            case 6:
                operands = 8;
                break;
            case 7:
                operands = 3;
                break;
            case 8:
                return contourClosed();
            default:
                return false;
        }
        // Since pos < size this cannot wrap. With size 10, pos 6 and a line command, 3 bytes are
        // left for 4 operands, so the program is refused.
        if (size - pos - 1 < operands) return false;
        unsigned char const* arg = buffer + pos + 1;
        if (op == 1 && ++newShapes > 1) return false;
        if (op == 4) {
            if (!contourClosed()) return false;
            startX = curX = ReadS16LE(arg);
            startY = curY = ReadS16LE(arg + 2);
            inContour = true;
            hasSegment = false;
        } else if (op == 5 || op == 6) {
            if (!inContour) return false;  // a segment needs a current point
            // The end point is the last four operand bytes, which skips the control point of a
            // curve.
            curX = ReadS16LE(arg + operands - 4);
            curY = ReadS16LE(arg + operands - 2);
            hasSegment = true;
        }
        pos += 1 + operands;
    }
    return false;  // no end command before the end of the buffer
}

bool TMvecFont::Parse(char const* name) {
    if (!mImage || mSize < kHeaderSize || std::memcmp(mImage, "MVC4", 4) != 0) {
        WriteDbg("Font \"%s\" is not a vector font (no MVC4 header)", name);
        return false;
    }
    unsigned long count = ReadU16LE(mImage + 4);
    if (kHeaderSize + kRecordSize * count > mSize) {
        WriteDbg("Font \"%s\": its %lu glyph records run past the end of the file", name, count);
        return false;
    }
    mCodes.resize(count);
    for (unsigned long i = 0; i < count; ++i) {
        unsigned char const* record = mImage + kHeaderSize + kRecordSize * i;
        mCodes[i] = ReadU32LE(record);
        // Equal codes are refused too: the binary search in GetGlyphIndex needs strictly rising
        // codes.
        if (i > 0 && mCodes[i] <= mCodes[i - 1]) {
            WriteDbg("Font \"%s\": glyph records are not sorted by code point", name);
            return false;
        }
        if (!IsValidProgram(mImage, mSize, ReadU32LE(record + 14))) {
            WriteDbg("Font \"%s\": the glyph program of U+%04X is malformed", name, unsigned(mCodes[i]));
            return false;
        }
    }
    // Must be set before the metrics are read below, because Metric returns 0 for an index at or
    // past mGlyphCount.
    mGlyphCount = static_cast<int>(count);

    int w = GetGlyphIndex('W');
    if (w >= 0) {
        // Y grows downwards, so a top above the baseline is negative and the ascent is its
        // negation.
        mAscent = -GetGlyphTop(w);
    } else {
        // No "W": the tallest character of the first 128 stands in for it.
        for (uint32_t code = 0; code < 128; ++code) {
            int index = GetGlyphIndex(code);
            if (index >= 0) mAscent = std::max(mAscent, -GetGlyphTop(index));
        }
    }
    mDescent = 0.0f;
    for (uint32_t code = 0; code < 128; ++code) {
        // The underscore is left out so that its depth does not set the descent.
        int index = code == '_' ? -1 : GetGlyphIndex(code);
        if (index >= 0) mDescent = std::max(mDescent, GetGlyphBottom(index));
    }
    if (!(mAscent + mDescent > 0.0f)) {
        WriteDbg("Font \"%s\" has no line height (ascent and descent are 0)", name);
        return false;
    }

    // GetLeading works from mAscent and mDescent, so both must be final here. With ascent 8 and
    // descent 2 the top leading is 1.875 and upper is 9.875; a glyph rising 19.75 then gets a
    // squeeze of 0.5.
    float upper = GetLeading(true) + mAscent;
    float lower = GetLeading(false) + mDescent;
    mSqueeze.assign(count, 1.0f);
    for (int i = 0; i < mGlyphCount; ++i) {
        float u = upper > 0.0f ? -GetGlyphTop(i) / upper : 0.0f;
        float d = lower > 0.0f ? GetGlyphBottom(i) / lower : 0.0f;
        if (u > 1.0f || d > 1.0f) mSqueeze[i] = 1.0f / std::max(u, d);
    }
    return true;
}

int TMvecFont::GetGlyphIndex(unsigned long code) const {
    auto it = std::lower_bound(mCodes.begin(), mCodes.end(), code,
                               [](uint32_t a, unsigned long b) { return a < b; });
    if (it == mCodes.end() || *it != code) return -1;
    return static_cast<int>(it - mCodes.begin());
}

// The pointer leads into the font's own image and dies with the font. The rasteriser's cache uses
// it as a key, so cached glyphs must be forgotten when a font goes away.
unsigned char const* TMvecFont::GetGlyphData(int index) const {
    if (index < 0 || index >= mGlyphCount) return nullptr;
    return mImage + ReadU32LE(mImage + kHeaderSize + kRecordSize * index + 14);
}

float TMvecFont::Metric(int index, int fieldOffset) const {
    if (index < 0 || index >= mGlyphCount) return 0.0f;
    return ReadS16LE(mImage + kHeaderSize + kRecordSize * index + fieldOffset) / 128.0f;
}

float TMvecFont::GetGlyphScaleY(int index) const {
    if (index < 0 || index >= mGlyphCount) return 1.0f;
    return mSqueeze[index];
}

float TMvecFont::GetLeading(bool top) const {
    float s = kTopFraction + kBottomFraction;
    // Solves for the leading that makes up the fraction s of the whole line: for a height of 10
    // and s = 0.2 it is 2.5, which is 20% of 12.5.
    float line = (mAscent + mDescent) * s / (1.0f - s);
    return (top ? kTopFraction : kBottomFraction) * line / s;
}
