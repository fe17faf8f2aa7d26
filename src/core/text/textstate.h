// The state of the rich-text markup parser: the font stack, the style flags, the
// alignment stack, the enclosing link and the outline. The layout walks the text, lets
// ParseTag read a tag at each position and otherwise takes a character (ReadChar).
//
// Tags (names and attribute names are case-insensitive; the first name that the tag text
// begins with wins): br pad=, /p, a id= color=, /a, b, /b, i, /i, u, /u, cursor, center,
// left, right, /center, /left, /right, font size= color= face=, /font, outline color=
// size=, /outline, tab pos=; anything else is consumed and ignored.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/base/str.h"
#include "core/math/color.h"

struct TFontEntry {
    str face;
    int size = 16;
    TColor color;
};

class TTextState {
public:
    static constexpr int kStackSize = 32;
    static constexpr int kTagBytes = 128;  // kept bytes of a tag; also the attribute buffer size
    // Bounds of the numbers that markup can give.
    static constexpr int kMaxFontSize = 2048;
    static constexpr int kMaxPad = 4096;
    static constexpr int kMaxTabPos = 65536;
    static constexpr int kMaxOutline = 64;

    TTextState();

    // Reads one tag at text (NUL-terminated). False, with nothing changed but tabPos = 0,
    // when no tag starts there; otherwise applies it and reports what the tag table says.
    bool ParseTag(char const* text, int* consumed, bool* lineBreak, int* pad, bool* cursor,
                  bool* alignChanged, int* tabPos);
    // The value of an attribute in a kept tag text; false when absent. value holds kTagBytes.
    static bool GetAttribute(char const* tag, char const* name, char* value);

    // Decodes the character at pos of a text of length bytes (by its lead byte; a backslash
    // makes the next character literal). Returns the bytes taken (0 at the end) and never
    // reads at or past length.
    static int ReadChar(char const* text, size_t length, size_t pos, uint32_t* code, bool* escaped = nullptr);

    // The current entries; a depth beyond the stacks reads their deepest entry.
    TFontEntry& CurrentFont();
    int CurrentAlign() const;

    TFontEntry mFonts[kStackSize];
    int mFontDepth = 0;
    bool mBold = false;
    bool mItalic = false;
    bool mUnderline = false;
    int mAlign[kStackSize];
    int mAlignDepth = 0;
    str mLinkId;
    TColor mLinkColor;
    float mOutlineSize = 0.0f;
    TColor mOutlineColor;

    // Number and colour values as markup reads them (for tests and the text window).
    static int ReadInt(char const* text, int low, int high);
    static TColor ReadColor(char const* text, bool withAlpha);
};
