// A block of marked-up UTF-8 text laid out once into lines inside a box and drawn as often
// as needed, onto the screen (inside a 2D block) or into a block of pixels. Every setter
// that changes the text, box, flags, font, size, colour or rotation lays the text out at
// once; drawing, picking and bounds only read the lines.
#pragma once

#include <boost/shared_ptr.hpp>
#include <memory>
#include <vector>

#include "core/base/str.h"
#include "core/math/color.h"
#include "core/math/point.h"
#include "core/math/rect.h"
#include "core/math/vec2.h"

class TTextLine;
class TTextState;
class TQzMiniVecDraw;
class TTextCoverageCache;
class TTextRun;
class TTexture;
struct TPixelBuffer;

class TTextGraphic {
public:
    enum : unsigned int { kCenter = 1, kRight = 2, kVCenter = 4, kBottom = 8 };

    static TTextGraphic* Create(str text, unsigned width, unsigned height, unsigned flags, char const* font,
                                unsigned lineHeight, TColor const& color);
    // Frees a graphic made by Create; the static form accepts null.
    void Destroy();
    static void Destroy(TTextGraphic* graphic);

    void SetText(str text);
    void SetTextRect(unsigned width, unsigned height);
    void SetFlags(unsigned flags);
    void SetFont(char const* font);
    void SetLineHeight(unsigned lineHeight);
    void SetColor(TColor const& color);
    void SetRotation(float degrees, unsigned originX, unsigned originY);
    void SetAlphaBlend() { mAlphaBlend = true; }

    str GetFont() const { return mFont; }
    int GetLineCount() const { return static_cast<int>(mLines.size()); }
    int GetMaxScroll(float scale, int extraSpacing) const;
    void GetTextBounds(TRect* out, float scale);
    str Pick(TPoint const& point, int extraSpacing);
    bool Rollover(TPoint const* point, int extraSpacing);

    // Draws the box with its top-left corner at pos: on the screen when target is null
    // (inside a 2D block), else into the pixels. A scale of 0 or below draws nothing.
    void Draw(TVec2 const& pos, unsigned maxHeight, float scale, int extraSpacing, float alpha,
              TPixelBuffer const* target = nullptr);
    void Draw(TRect const& rect, float scale, int extraSpacing, float alpha,
              TPixelBuffer const* target = nullptr);
    // Draws into a texture's pixels (locked for the draw) and invalidates the screen, which may show
    // the texture; an empty texture is the screen. A texture that cannot be locked draws nothing.
    void Draw(TVec2 const& pos, unsigned maxHeight, float scale, int extraSpacing, float alpha,
              boost::shared_ptr<TTexture> const& target);
    void Draw(TRect const& rect, float scale, int extraSpacing, float alpha,
              boost::shared_ptr<TTexture> const& target);

    // Registers the text of the renderer's statistics display and the rasteriser's screen
    // output; called at display set-up.
    static void StartTextSystem();
    // Frees the fonts and the rasteriser.
    static void ShutDownTextSystem();

    // Whether the last drawing on the screen came from the kept picture of the text.
    bool IsDrawnFromPicture() const { return mDrawnFromPicture; }

    // The laid-out lines and the layout figures (read-only between layouts).
    std::vector<boost::shared_ptr<TTextLine>> const& GetLines() const { return mLines; }

    str mText;
    TTextState* mState;
    int mLeft = 0;
    int mTop = 0;
    int mRight = 0;
    int mTotalHeight = 0;
    unsigned int mWidth = 0;
    unsigned int mHeight = 0;
    float mCos = 1.0f;
    float mSin = 0.0f;
    unsigned int mOriginX = 0;
    unsigned int mOriginY = 0;
    bool mAlphaBlend = false;
    std::vector<boost::shared_ptr<TTextLine>> mLines;
    str mFont;
    unsigned int mLineHeight = 0;
    TColor mColor;
    float mScroll = 0.0f;
    float mYOffset = 0.0f;
    str mRollover;
    unsigned int mFlags = 0;
    bool mSpriteRender = false;

    // The old wrapping rule: a character that overflows a line stays on it.
    static bool mLegacyLineWrap;
    // Layouts done so far (tests check that drawing does not lay out).
    static unsigned long mLayoutCount;
    // Text drawn on the screen the same way frame after frame is kept as a picture in a texture
    // and drawn as one quad (on by default; tests switch it off to compare with the spans).
    static bool mCoverageCacheEnabled;

private:
    TTextGraphic();
    ~TTextGraphic();
    TTextGraphic(TTextGraphic const&) = delete;
    TTextGraphic& operator=(TTextGraphic const&) = delete;

    void RenderText();
    // Calls visit(line, run, startX, startY, lineStart) for each run the drawing shows, with the
    // point in target pixels where its glyphs start.
    template <class Visit>
    void ForEachDrawnRun(TVec2 const& p, unsigned maxHeight, float scale, int extraSpacing,
                         Visit&& visit) const;
    // The glyphs, carets and underlines of the runs, through the rasteriser.
    void DrawRuns(TVec2 const& p, unsigned maxHeight, float scale, int extraSpacing, float alpha,
                  TPixelBuffer const* target);
    // Draws on the screen from the kept picture, or draws the spans and keeps their picture when
    // the drawing is the same as the one before. False when the spans are still to be drawn.
    bool DrawThroughCoverageCache(TVec2 const& p, unsigned maxHeight, float scale, int extraSpacing,
                                  float alpha);

    unsigned long mLayoutSerial = 0;  // which layout the lines are
    bool mDrawnFromPicture = false;
    std::unique_ptr<TTextCoverageCache> mCoverage;
};

// Draws a box glyph (fill colour 1) from (x0, y0) to (x1, y1) in font units at an offset
// in quarter pixels: the caret and the underline.
void DrawBox(TQzMiniVecDraw* draw, int x0, int y0, int x1, int y1, int dx, int dy);
