/*
 * Fills a new run from the state's current font entry and styles, so later changes to the state
 * leave its copied values alone. Sizes are in quarter pixels, hence the factor 4.
 */
#include "core/text/textrun.h"

#include <cstring>

#include "core/text/fontdata.h"
#include "core/text/mvecfont.h"
#include "core/text/textstate.h"

TTextRun::TTextRun(TTextState& state, int start, TMvecFont* fallback) {
    TFontEntry const& entry = state.CurrentFont();
    mFont = TFontData::GetInstance()->GetMvec(entry.face);
    // Without a fallback, mNormalFont stays null. The scale and baseline below use whichever font
    // ends up in mFont.
    if (fallback) {
        mNormalFont = mFont;
        mFont = fallback;
    }
    float height = mFont->GetAscent() + mFont->GetDescent();
    // With line percent 1, size 10 and height 1000, the scale is 0.04.
    mScale = height > 0.0f ? mFont->GetLinePercent() * static_cast<float>(entry.size) * 4.0f / height : 0.0f;
    if (std::strstr(entry.face.c_str(), "lithos")) mScale *= 0.7f;
    mSize = entry.size;
    mBaseline = static_cast<int>(mScale * (mFont->GetAscent() + mFont->GetLeading(true)));
    mColor = entry.color;
    mBold = state.mBold;
    mItalic = state.mItalic;
    mUnderline = state.mUnderline;
    mLinkId = state.mLinkId;
    mLinkColor = state.mLinkColor;
    mOutlineSize = state.mOutlineSize;
    mOutlineColor = state.mOutlineColor;
    mStart = start;
    mFontDepth = state.mFontDepth;
}
