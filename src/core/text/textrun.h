// A stretch of laid-out text in one font and style, copied into its line.
#pragma once

#include "core/base/str.h"
#include "core/math/color.h"

class TMvecFont;
class TTextState;

class TTextRun {
public:
    // A run starting at a byte position with the state's current font and styles; with a
    // fallback font, the run is set in it and remembers the font the state asked for.
    TTextRun(TTextState& state, int start, TMvecFont* fallback);

    TMvecFont* mFont = nullptr;  // never null
    float mScale = 0.0f;         // font units to quarter pixels
    int mSize = 0;               // pixels
    int mBaseline = 0;           // quarter pixels from the line top
    TMvecFont* mNormalFont = nullptr;
    TColor mColor;
    bool mBold = false;
    bool mItalic = false;
    bool mUnderline = false;
    bool mCursor = false;
    int mStart = 0;
    int mEnd = -2;  // byte inside the last character; below mStart for an empty run
    int mX0 = 0;
    int mX1 = 0;
    str mLinkId;
    TColor mLinkColor;
    float mOutlineSize = 0.0f;
    TColor mOutlineColor;
    int mTabPos = 0;  // quarter pixels, 0 for none
    int mFontDepth = 0;
};
