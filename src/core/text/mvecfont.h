// A vector font in the ".mvec" format, held in memory: glyph records sorted by code
// point, each with its metrics and a small glyph program (see TQzMiniVecDraw). All
// metrics are font units; the file stores them times 128.
#pragma once

#include <cstdint>
#include <vector>

class TMvecFont {
public:
    // Line-spacing fractions of the line above the ascent and below the descent.
    static constexpr float kTopFraction = 0.15f;
    static constexpr float kBottomFraction = 0.05f;

    // Takes ownership of the image (allocated with new[]). An image that is not a sound
    // ".mvec" file (wrong magic, records or programs past the end, unsorted codes, bad
    // opcodes, contours that do not close) gives a font of 0 glyphs and a log line.
    TMvecFont(unsigned char* image, unsigned long size, char const* name = "");
    ~TMvecFont();
    TMvecFont(TMvecFont const&) = delete;
    TMvecFont& operator=(TMvecFont const&) = delete;

    int GetGlyphCount() const { return mGlyphCount; }
    int GetGlyphIndex(unsigned long code) const;
    bool HasGlyph(unsigned long code) const { return GetGlyphIndex(code) >= 0; }
    unsigned char const* GetGlyphData(int index) const;
    float GetGlyphMinX(int index) const { return Metric(index, 4); }
    float GetGlyphMaxX(int index) const { return Metric(index, 6); }
    float GetGlyphTop(int index) const { return Metric(index, 8); }
    float GetGlyphBottom(int index) const { return Metric(index, 10); }
    float GetGlyphAdvance(int index) const { return Metric(index, 12); }
    float GetGlyphScaleY(int index) const;

    float GetAscent() const { return mAscent; }
    float GetDescent() const { return mDescent; }
    float GetLinePercent() const { return 1.0f - kTopFraction - kBottomFraction; }
    float GetLeading(bool top) const;
    bool GetForceBold() const { return mForceBold; }
    float GetBoldScale() const { return mBoldScale; }

    // A font that can set text: it has glyphs and a line height above 0.
    bool IsUsable() const { return mGlyphCount > 0 && mAscent + mDescent > 0.0f; }

    // Checks a glyph program that starts at the given offset of a buffer of the given size:
    // known opcodes with their operands inside the buffer, at most one new-shape command,
    // closed contours and an end command. Used for fonts and for programs built in code.
    static bool IsValidProgram(unsigned char const* buffer, unsigned long size, unsigned long offset);

private:
    float Metric(int index, int fieldOffset) const;
    bool Parse(char const* name);

    unsigned char* mImage;
    unsigned long mSize;
    int mGlyphCount = 0;
    std::vector<uint32_t> mCodes;
    std::vector<float> mSqueeze;
    float mAscent = 0.0f;
    float mDescent = 0.0f;
    bool mForceBold = false;
    float mBoldScale = 1.0f;
};
