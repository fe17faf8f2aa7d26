/*
 * Lays text out into lines of runs and draws those runs through the vector rasteriser. The setters
 * here store a value and call RenderText, which parses tags, measures glyphs, wraps and aligns;
 * bounds, picking, scrolling and drawing then read the resulting lines. The Draw overloads settle
 * position and target and end in DrawRuns or, for the screen, in the coverage cache, which may
 * show a kept picture instead. Layout pens count quarter pixels, while stored run edges are whole
 * pixels. StartTextSystem installs the screen output that the rasteriser and the cache share.
 */
#include "core/text/textgraphic.h"

#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/text/fontdata.h"
#include "core/text/mvecfont.h"
#include "core/text/overlaytext.h"
#include "core/text/qzminivecdraw.h"
#include "core/text/rendererglyphscreen.h"
#include "core/text/textcoveragecache.h"
#include "core/text/textline.h"
#include "core/text/textspanrecorder.h"
#include "core/text/textstate.h"
#include "core/texture/texture.h"
#include "core/window/windowmanager.h"

// Shared by all graphics: RenderText turns it on when the platform asks for it and does not turn
// it off again.
bool TTextGraphic::mLegacyLineWrap = false;
// Counts layouts across all graphics, so each RenderText gets its own serial for the cache key.
unsigned long TTextGraphic::mLayoutCount = 0;
bool TTextGraphic::mCoverageCacheEnabled = true;

namespace {
// Null until StartTextSystem runs; while it is null, drawing does not go through the coverage
// cache.
std::unique_ptr<TRendererGlyphScreen> gRendererScreen;
// Takes the spans of a drawing whose picture is being kept (one drawing at a time).
std::unique_ptr<TTextSpanRecorder> gTextSpanRecorder;
}  // namespace

namespace {

// round(v): half away from zero, truncated.
int Round(float v) {
    // True just for NaN. Converting NaN or an out-of-range float to int is undefined, so these
    // cases are settled before the cast.
    if (!(v == v)) return 0;
    if (v > 2.0e9f) return INT_MAX;
    if (v < -2.0e9f) return INT_MIN;
    return static_cast<int>(v >= 0.0f ? v + 0.5f : v - 0.5f);
}

// Quarter pixels to whole pixels.
int Pixels(float quarters) {
    // Rounds to a quarter first, then the division drops the rest: 10.6 becomes 11, then 2.
    return Round(quarters) / 4;
}

// Cuts toward zero with the same guards as Round: 1.7 gives 1 and -1.7 gives -1.
int Trunc(float v) {
    if (!(v == v)) return 0;
    if (v > 2.0e9f) return INT_MAX;
    if (v < -2.0e9f) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

void DrawBox(TQzMiniVecDraw* draw, int x0, int y0, int x1, int y1, int dx, int dy) {
    // The rasteriser caches glyphs by program address, so each box shape keeps one
    // program for the whole run of the program.
    static std::map<std::tuple<int, int, int, int>, std::vector<unsigned char>> programs;
    // Keeps the scaled coordinate within a signed 16-bit value: 255 * 128 = 32640.
    auto clamp = [](int v) { return v < -255 ? -255 : (v > 255 ? 255 : v); };
    x0 = clamp(x0);
    y0 = clamp(y0);
    x1 = clamp(x1);
    y1 = clamp(y1);
    // A map entry stays in place when others are added, and a filled program is not changed again,
    // so its address remains valid as the rasteriser's cache key.
    std::vector<unsigned char>& program = programs[std::make_tuple(x0, y0, x1, y1)];
    if (program.empty()) {
        auto point = [&program](int op, int x, int y) {
            program.push_back(static_cast<unsigned char>(op));
            // Each coordinate is stored low byte first: 3 * 128 = 384 = 0x0180 becomes 0x80, 0x01.
            for (int v : {x * 128, y * 128}) {
                program.push_back(static_cast<unsigned char>(v & 0xFF));
                program.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
            }
        };
        program.push_back(2);
        program.push_back(1);
        point(4, x0, y0);
        point(5, x1, y0);
        point(5, x1, y1);
        point(5, x0, y1);
        // Returns to the first corner, which closes the outline.
        point(5, x0, y0);
        program.push_back(8);
    }
    draw->Draw(program.data(), dx, dy);
}

TTextGraphic::TTextGraphic() : mState(new TTextState()) {
    // Read once for each graphic, so a later change of the setting affects just those created
    // after it.
    mSpriteRender = TPlatform::GetConfig(TPlatform::kTextGraphicSpriteRender, "").to_int() > 0;
}

TTextGraphic::~TTextGraphic() {
    delete mState;
}

TTextGraphic* TTextGraphic::Create(str text, unsigned width, unsigned height, unsigned flags,
                                   char const* font, unsigned lineHeight, TColor const& color) {
    TTextGraphic* graphic = new TTextGraphic();
    graphic->mFlags = flags;
    graphic->SetFont(font);
    // Assigned directly because the setters would each lay the text out again; the single layout
    // below sees all the values together.
    graphic->mLineHeight = lineHeight;
    graphic->mColor = color;
    graphic->mWidth = width;
    graphic->mHeight = height;
    if (text != graphic->mText) {
        graphic->mText = text;
        graphic->RenderText();
    }
    return graphic;
}

void TTextGraphic::Destroy() {
    // The graphic must come from new, as in Create, and the caller's pointer is dead afterwards.
    delete this;
}

void TTextGraphic::Destroy(TTextGraphic* graphic) {
    if (graphic) graphic->Destroy();
}

void TTextGraphic::SetText(str text) {
    // An unchanged text keeps its layout serial, so a kept picture of it stays usable.
    if (text == mText) return;
    mText = text;
    RenderText();
}

void TTextGraphic::SetTextRect(unsigned width, unsigned height) {
    if (width == mWidth && height == mHeight) return;
    mWidth = width;
    mHeight = height;
    RenderText();
}

void TTextGraphic::SetFlags(unsigned flags) {
    if (flags == mFlags) return;
    mFlags = flags;
    RenderText();
}

void TTextGraphic::SetFont(char const* font) {
    // Null and empty both mean the default font. They are replaced before the comparison, so
    // asking for the default twice does not lay the text out twice.
    str name = (font && *font) ? str(font) : str(TFontData::kDefaultName);
    if (name == mFont) return;
    mFont = name;
    RenderText();
}

void TTextGraphic::SetLineHeight(unsigned lineHeight) {
    if (lineHeight == mLineHeight) return;
    mLineHeight = lineHeight;
    RenderText();
}

void TTextGraphic::SetColor(TColor const& color) {
    if (color.r == mColor.r && color.g == mColor.g && color.b == mColor.b && color.a == mColor.a) return;
    mColor = color;
    // The colour goes into the state from which the runs are built, so it needs a new layout
    // although no glyph moves.
    RenderText();
}

void TTextGraphic::SetRotation(float degrees, unsigned originX, unsigned originY) {
    double radians = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    mCos = static_cast<float>(std::cos(radians));
    mSin = static_cast<float>(std::sin(radians));
    // Snaps angles within about 0.006 degrees of a full turn to exactly none. At 360 degrees the
    // sine comes out as a tiny nonzero number, and ForEachDrawnRun rotates whenever mSin is not
    // zero.
    if (mCos + 0.0001f > 1.0f && mCos - 0.0001f < 1.0f && mSin + 0.0001f > 0.0f && mSin - 0.0001f < 0.0f) {
        mCos = 1.0f;
        mSin = 0.0f;
    }
    mOriginX = originX;
    mOriginY = originY;
    // The cache key does not hold the angle or the origin; the new layout serial is what stops an
    // old picture from matching.
    RenderText();
}

// Rebuilds the lines from the whole text. The outer loop makes a line, the middle one a run of a
// single style and the inner one reads characters and tags. The pen x counts quarter pixels from
// the start of the line.
void TTextGraphic::RenderText() {
    mLayoutSerial = ++mLayoutCount;
    if (TPlatform::LegacyLineWrapRequested()) mLegacyLineWrap = true;
    mLines.clear();
    mLeft = mTop = mRight = mTotalHeight = 0;
    mYOffset = 0.0f;

    TTextState& state = *mState;
    // The state survives from the layout before, so tags left open there must not leak into this
    // one. Entry 0 of the font stack gets the graphic's own font, size and colour.
    state.mFontDepth = 0;
    state.mAlignDepth = 0;
    state.mBold = state.mItalic = state.mUnderline = false;
    state.mAlign[0] = -1;
    state.mLinkId = str();
    state.mLinkColor = TColor();
    state.mOutlineSize = 0.0f;
    state.mOutlineColor = TColor();
    state.mFonts[0].face = mFont;
    state.mFonts[0].size =
        static_cast<int>(mLineHeight > TTextState::kMaxFontSize ? TTextState::kMaxFontSize : mLineHeight);
    state.mFonts[0].color = mColor;
    // Any first line lowers this; the end of the method turns it into 0 if there was no line.
    mLeft = INT_MAX;
    mRight = 0;

    TMvecFont* fallback = TFontData::GetInstance()->GetMvec(TFontData::kDefaultFile);
    // While this is -1 the graphic's flags decide the alignment; afterwards the tag seen last
    // does.
    int alignOverride = -1;
    bool fallbackMode = false;
    char const* text = mText.c_str();
    int const length = static_cast<int>(mText.length());
    int pos = 0;
    int total = 0;

    // A newline at the very end opens no further line: "a\n" gives one line, "a\nb" gives two.
    while (pos < length) {
        boost::shared_ptr<TTextLine> line(new TTextLine());
        bool lineBreak = false;
        int pad = 0;
        bool alignChanged = false;
        float x = 0.0f;
        float overhang = 0.0f;
        float firstShift = 0.0f;
        bool italicState = false;
        bool firstGlyph = true;
        bool firstCharOfLine = true;
        bool spaceRecorded = false;
        int spacePos = pos;
        int spaceEnd = pos;
        float spaceX = 0.0f;
        float firstOutline = 0.0f;
        float lastOutline = 0.0f;
        bool lineDone = false;

        while (!lineDone) {
            TTextRun run(state, pos, fallbackMode ? fallback : nullptr);
            run.mX0 = Pixels(x);
            float italicShift = 0.0f;
            if (run.mItalic != italicState) {
                // A change of slant moves the pen by a third of the ascent or descent. DrawRuns
                // applies the same shift, so the two formulas must stay equal or the drawn text
                // leaves its measured edges.
                italicShift =
                    run.mScale / 3.0f * (italicState ? run.mFont->GetAscent() : run.mFont->GetDescent());
                x += italicShift;
                italicState = run.mItalic;
            }
            int count = 0;
            bool runDone = false;
            while (!runDone) {
                if (pos >= length) {
                    // The text ended right after a tag or a switch of font.
                    run.mEnd = pos - 1;
                    lineDone = true;
                    break;
                }
                int consumed = 0;
                bool cursor = false;
                // A tag ends the run, so that the next run is built from the changed state.
                if (state.ParseTag(text + pos, &consumed, &lineBreak, &pad, &cursor, &alignChanged,
                                   &run.mTabPos)) {
                    if (cursor) {
                        // The cursor counts as content, so a line holding nothing else keeps the
                        // height of its font.
                        ++count;
                        if (pos == run.mStart) x -= italicShift;
                    } else if (lineBreak) {
                        ++count;
                    }
                    run.mEnd = pos - 1;
                    run.mCursor = cursor;
                    pos += consumed;
                    // A new alignment cannot share a line with the old one. This line is still
                    // placed by the old setting, and the new one is taken up after that.
                    if (alignChanged) lineBreak = true;
                    // A tab sets the pen to an absolute position on the line; 0 means that the tag
                    // was no tab.
                    if (run.mTabPos != 0) x = static_cast<float>(run.mTabPos);
                    runDone = true;
                    if (lineBreak || pos >= length) lineDone = true;
                    break;
                }

                uint32_t code = 0;
                int charStart = pos;
                int n =
                    TTextState::ReadChar(text, static_cast<size_t>(length), static_cast<size_t>(pos), &code);
                // Forces a step of at least one byte, so an unreadable byte cannot stall the loop.
                if (n <= 0) n = 1;
                ++count;
                if (code == 10) {
                    // The newline is left out of the run but already counted, so a blank line
                    // keeps its font's height.
                    run.mEnd = charStart - 1;
                    pos += n;
                    runDone = lineDone = true;
                    break;
                }
                if (code == 32) {
                    spaceRecorded = true;
                    // Notes the pen before the space and the byte after it: a wrap here drops the
                    // space from both lines.
                    spacePos = charStart;
                    spaceEnd = charStart + n;
                    spaceX = x;
                }
                if (run.mNormalFont && run.mNormalFont->HasGlyph(code)) {
                    // Back to the font the text asked for; the character is read again.
                    --count;
                    run.mEnd = charStart - 1;
                    fallbackMode = false;
                    runDone = true;
                    break;
                }
                int glyph = run.mFont->GetGlyphIndex(code);
                if (glyph >= 0) {
                    // Applies the correction left by the glyph before, now that another glyph
                    // follows it.
                    x += overhang;
                    float advance = run.mFont->GetGlyphAdvance(glyph);
                    float inkRight = run.mFont->GetGlyphMaxX(glyph);
                    // Ink wider than the advance is measured in full. With ink to 12, advance 10
                    // and scale 1, the pen moves 12 and the overhang is -2: the next glyph still
                    // starts at 10, but a line ending here includes the ink.
                    if (inkRight > advance) {
                        x += inkRight * run.mScale;
                        overhang = (advance - inkRight) * run.mScale;
                    } else {
                        x += advance * run.mScale;
                        overhang = 0.0f;
                    }
                    if (firstGlyph) {
                        firstGlyph = false;
                        // Starts the first glyph's ink one pixel (4 quarters) in: an ink edge at 2
                        // with scale 1 gives a shift of -2 + 4 = 2.
                        firstShift = -run.mScale * run.mFont->GetGlyphMinX(glyph) + 4.0f;
                        x += firstShift;
                        firstOutline = lastOutline = run.mOutlineSize;
                    } else {
                        lastOutline = run.mOutlineSize;
                    }
                } else if (!fallbackMode && fallback->HasGlyph(code)) {
                    // The fallback font has it: a run in that font reads it again.
                    --count;
                    run.mEnd = charStart - 1;
                    // Nothing has been consumed, so the next run meets the same character with the
                    // fallback font.
                    fallbackMode = true;
                    runDone = true;
                    break;
                }
                pos += n;

                // Compares quarter pixels, with room for the first and last outline plus one
                // pixel. For width 100 without outlines the limit is 400: a pen at 396 still fits,
                // one at 397 does not.
                bool full = static_cast<long long>(Round((firstOutline + 1.0f + lastOutline) * 4.0f + x)) >
                            static_cast<long long>(mWidth) * 4;
                if (full) {
                    // A space at pen 0 opens the line; breaking there would leave the line empty.
                    if (spaceRecorded && spaceX != 0.0f) {
                        // Wrap at the last space: take back the runs after it.
                        if (spacePos < run.mStart && !line->mRuns.empty()) {
                            while (spacePos < run.mStart && !line->mRuns.empty()) {
                                run = line->mRuns.back();
                                line->mRuns.pop_back();
                            }
                            // The tag that ended it lies after the space and is read again.
                            run.mTabPos = 0;
                            run.mCursor = false;
                            // The runs taken back may have been the tallest, so the line's height
                            // is measured again from those that stay.
                            line->mSize = line->mBaseline = 0;
                            for (TTextRun const& kept : line->mRuns) {
                                if (kept.mSize > line->mSize) line->mSize = kept.mSize;
                                if (kept.mBaseline > line->mBaseline) line->mBaseline = kept.mBaseline;
                            }
                        }
                        run.mEnd = spacePos - 1;
                        // Tags behind the space are parsed a second time and must start from the
                        // font depth this run had.
                        state.mFontDepth = run.mFontDepth;
                        x = spaceX;
                        pos = spaceEnd;
                        // The run taken back is counted again below.
                        count = count > 0 ? count : 1;
                    } else if (firstCharOfLine || mLegacyLineWrap) {
                        // The character stays although it is too wide; as the first of its line it
                        // would not fit on the next one either, and the loop would stand still.
                        run.mEnd = charStart;
                    } else {
                        run.mEnd = charStart - 1;
                        // The character that overflowed is read again as the first of the next
                        // line.
                        pos = charStart;
                    }
                    runDone = lineDone = true;
                    break;
                }
                firstCharOfLine = false;
                if (pos >= length) {
                    // mEnd names the first byte of the last character. DrawRuns reads whole
                    // characters, so one of several bytes is still drawn complete.
                    run.mEnd = charStart;
                    runDone = lineDone = true;
                }
            }

            run.mX1 = Pixels(x);
            if (count == 0) {
                // A run with no content, as between two adjacent tags, must not raise the line's
                // height.
                run.mSize = 0;
                run.mBaseline = 0;
            }
            if (run.mSize > line->mSize) line->mSize = run.mSize;
            if (run.mBaseline > line->mBaseline) line->mBaseline = run.mBaseline;
            line->mRuns.push_back(run);
        }

        line->mSize += pad;
        int w = Pixels(x);
        int align = alignOverride != -1 ? alignOverride : static_cast<int>(mFlags);
        if (align & kCenter) {
            line->mAnchor = static_cast<int>(mWidth / 2);
            line->mOffset = -static_cast<float>(w) * 0.5f;
        } else if (align & kRight) {
            // Leaves room for the last glyph's outline and one more pixel.
            line->mAnchor = static_cast<int>(mWidth) - Round(lastOutline) - 1;
            line->mOffset = -static_cast<float>(w);
        } else {
            line->mAnchor = Round(firstOutline);
            line->mOffset = 0.0f;
        }
        // Brings the first glyph's shift from quarter pixels to pixels and adds half a pixel.
        line->mOffset += firstShift * 0.25f + 0.5f;
        // Read after the line has been placed, so the new alignment starts with the next line.
        if (alignChanged) alignOverride = state.CurrentAlign();
        if (line->mAnchor < mLeft) mLeft = line->mAnchor;
        if (w + line->mAnchor > mRight) mRight = w + line->mAnchor;
        total += line->mSize;
        mLines.push_back(line);
    }

    if (mFlags & kVCenter) {
        // The vertical split follows the horizontal one: mTop is the fixed edge or middle,
        // mYOffset the part that scales.
        mTop = static_cast<int>(mHeight / 2);
        mYOffset = -static_cast<float>(total) * 0.5f;
    } else if (mFlags & kBottom) {
        mTop = static_cast<int>(mHeight);
        mYOffset = -static_cast<float>(total);
    } else {
        mTop = 0;
        mYOffset = 0.0f;
    }
    mTotalHeight = total;
    if (mLeft == INT_MAX) mLeft = 0;
}

// Adds line heights from the bottom up until they exceed the height, and returns the first line
// from which the rest fits. Five lines of 20 in a height of 50 reach 60 at index 2, so the result
// is 3; text that fits entirely gives 0.
int TTextGraphic::GetMaxScroll(float scale, int extraSpacing) const {
    float sum = 0.0f;
    for (int i = static_cast<int>(mLines.size()) - 1; i >= 0; --i) {
        sum += static_cast<float>(extraSpacing + mLines[i]->mSize) * scale;
        if (sum > static_cast<float>(mHeight)) return i + 1;
    }
    return 0;
}

// Works in the graphic's own coordinates: neither the drawing position nor the rotation is
// included.
void TTextGraphic::GetTextBounds(TRect* out, float scale) {
    int left = INT_MAX;
    int right = 0;
    // Lines scrolled past do not count for left and right; the fraction of a partly scrolled line
    // is dropped.
    int first = mScroll > 0.0f ? Trunc(mScroll) : 0;
    for (size_t i = static_cast<size_t>(first); i < mLines.size(); ++i) {
        TTextLine const& line = *mLines[i];
        if (line.mRuns.empty()) continue;
        float s = scale * line.mOffset;
        if (line.mAnchor + line.mRuns.front().mX0 + s < left)
            left = Trunc(line.mRuns.front().mX0 * scale + line.mAnchor + s);
        if (line.mAnchor + line.mRuns.back().mX1 + s > right)
            right = Trunc(line.mRuns.back().mX1 * scale + line.mAnchor + s);
    }
    out->top = Trunc(scale * mYOffset) + mTop;
    out->bottom = Trunc(out->top + mTotalHeight * scale);
    out->left = left == INT_MAX ? 0 : left;
    out->right = right;
}

// Takes a point in the graphic's own unscaled coordinates. The result is empty both for a miss and
// for a run without a link.
str TTextGraphic::Pick(TPoint const& point, int extraSpacing) {
    float y = static_cast<float>(mTop) + mYOffset;
    int first = mScroll > 0.0f ? Trunc(mScroll) : 0;
    for (size_t i = static_cast<size_t>(first); i < mLines.size(); ++i) {
        TTextLine const& line = *mLines[i];
        // The spacing above a line belongs to it, so there is no dead strip between lines: with y
        // = 20, spacing 4 and size 16, points from 16 to below 36 hit.
        if (y - extraSpacing <= point.y && point.y < y + line.mSize) {
            for (TTextRun const& run : line.mRuns) {
                if (line.mAnchor + run.mX0 + line.mOffset <= point.x &&
                    point.x < line.mAnchor + run.mX1 + line.mOffset)
                    return run.mLinkId;
            }
        }
        y += static_cast<float>(extraSpacing + line.mSize);
    }
    return str();
}

bool TTextGraphic::Rollover(TPoint const* point, int extraSpacing) {
    // A null point means that nothing is hovered, which clears the highlight.
    str id = point ? Pick(*point, extraSpacing) : str();
    if (id == mRollover) return false;
    mRollover = id;
    return true;
}

void TTextGraphic::Draw(TRect const& rect, float scale, int extraSpacing, float alpha,
                        TPixelBuffer const* target) {
    // The rectangle's width is not used, since the lines were already wrapped to mWidth.
    Draw(TVec2(static_cast<float>(rect.left), static_cast<float>(rect.top)),
         static_cast<unsigned>(rect.bottom - rect.top), scale, extraSpacing, alpha, target);
}

void TTextGraphic::Draw(TRect const& rect, float scale, int extraSpacing, float alpha,
                        boost::shared_ptr<TTexture> const& target) {
    Draw(TVec2(static_cast<float>(rect.left), static_cast<float>(rect.top)),
         static_cast<unsigned>(rect.bottom - rect.top), scale, extraSpacing, alpha, target);
}

void TTextGraphic::Draw(TVec2 const& pos, unsigned maxHeight, float scale, int extraSpacing, float alpha,
                        boost::shared_ptr<TTexture> const& target) {
    if (!target) {
        Draw(pos, maxHeight, scale, extraSpacing, alpha, static_cast<TPixelBuffer const*>(nullptr));
        return;
    }
    TColor32* pixels = nullptr;
    unsigned int pitch = 0;
    // If the lock fails, this still goes on as a non-null target, so the text does not land on the
    // screen instead.
    TPixelBuffer buffer;  // without pixels: spans are dropped
    bool locked = target->Lock(&pixels, &pitch);
    if (locked && pixels) {
        buffer.pixels = reinterpret_cast<unsigned char*>(pixels);
        buffer.width = static_cast<int>(target->GetWidth());
        buffer.height = static_cast<int>(target->GetHeight());
        // The lock gives the pitch in pixels of four bytes: 256 becomes 1024.
        buffer.pitch = static_cast<int>(pitch) * 4;
    }
    Draw(pos, maxHeight, scale, extraSpacing, alpha, &buffer);
    if (locked) {
        target->Unlock();
        // The texture may be on the screen already: the next frame shows the new text without waiting
        // for some other change.
        if (TWindowManager* windows = TWindowManager::GetInstance()) windows->InvalidateScreen();
    }
}

void TTextGraphic::Draw(TVec2 const& pos, unsigned maxHeight, float scale, int extraSpacing, float alpha,
                        TPixelBuffer const* target) {
    // Written as a negation so that NaN is refused too; ForEachDrawnRun may divide by the scale.
    if (!(scale > 0.0f) || !std::isfinite(scale)) return;
    // NaN fails the comparison and becomes 0.
    if (!(alpha > 0.0f)) alpha = 0.0f;
    if (alpha > 1.0f) alpha = 1.0f;
    TVec2 p = pos;
    if (!target) {
        TRect viewport;
        TRenderer::GetInstance()->GetViewport(&viewport);
        // Screen positions are relative to the viewport; positions in a pixel buffer are used as
        // given.
        p.x += static_cast<float>(viewport.left);
        p.y += static_cast<float>(viewport.top);
        mDrawnFromPicture = false;
        if (DrawThroughCoverageCache(p, maxHeight, scale, extraSpacing, alpha)) return;
    }
    DrawRuns(p, maxHeight, scale, extraSpacing, alpha, target);
}

// Calls visit with the start of each run inside the height limit. DrawRuns and the cache both go
// through it, so the placements in the key are the starts that are really drawn.
template <class Visit>
void TTextGraphic::ForEachDrawnRun(TVec2 const& p, unsigned maxHeight, float scale, int extraSpacing,
                                   Visit&& visit) const {
    // Sprite rendering keeps lineTop unscaled, because the whole of it is multiplied by the scale
    // further down: mTop 50 at scale 2 starts as 25 and comes back as 50.
    float lineTop = mSpriteRender ? static_cast<float>(mTop) / scale + mYOffset
                                  : scale * mYOffset + static_cast<float>(mTop);
    int first = mScroll > 0.0f ? Trunc(mScroll) : 0;
    float y0 = p.y - (mScroll - static_cast<float>(first)) * static_cast<float>(mLineHeight) * scale;
    for (size_t i = static_cast<size_t>(first); i < mLines.size(); ++i) {
        TTextLine const& line = *mLines[i];
        bool lineStart = true;
        for (TTextRun const& run : line.mRuns) {
            float bottom = mSpriteRender ? (lineTop + static_cast<float>(mLineHeight)) * scale
                                         : static_cast<float>(line.mSize) * scale + lineTop;
            // Leaves the runs of this line, not the loop over lines, so lineTop still advances for
            // those below.
            if (bottom > static_cast<float>(maxHeight) || bottom < 0.0f) break;
            float sx = scale * line.mOffset + static_cast<float>(line.mAnchor);
            float sy = (static_cast<float>(run.mBaseline) * 0.25f + lineTop) * scale;
            if (mSin != 0.0f) {
                float dx = sx - static_cast<float>(mOriginX), dy = sy - static_cast<float>(mOriginY);
                // Turns the start about the origin before p is added, so the origin belongs to the
                // graphic. At 90 degrees a start 10 to the right of the origin ends 10 below it.
                sx = static_cast<float>(mOriginX) + dx * mCos - dy * mSin;
                sy = static_cast<float>(mOriginY) + dy * mCos + dx * mSin;
            }
            visit(line, run, sx + p.x, sy + y0, lineStart);
            lineStart = false;
        }
        lineTop += static_cast<float>(extraSpacing + line.mSize);
    }
}

void TTextGraphic::DrawRuns(TVec2 const& p, unsigned maxHeight, float scale, int extraSpacing, float alpha,
                            TPixelBuffer const* target) {
    TQzMiniVecDraw* draw = TQzMiniVecDraw::GetInstance();
    // The rasteriser is one shared object, so settings left by another graphic are overwritten
    // before the runs are drawn.
    draw->mAlphaAccumulate = mAlphaBlend;
    draw->mCos = mCos;
    draw->mSin = mSin;
    char const* text = mText.c_str();
    size_t const length = mText.length();
    float penX = 0.0f, penY = 0.0f;
    bool italicState = false;

    ForEachDrawnRun(
        p, maxHeight, scale, extraSpacing,
        [&](TTextLine const&, TTextRun const& run, float startX, float startY, bool lineStart) {
            if (lineStart) {
                // Each run is started at its line's start, not at its own left edge. The pen
                // therefore carries on from run to run and is cleared at the line's first one.
                penX = penY = 0.0f;
                italicState = false;
            }
            TMvecFont* font = run.mFont;
            bool outline = run.mOutlineSize > 0.0f;
            bool bold = run.mBold || font->GetForceBold();
            // Without the test for an empty rollover, runs with no link would light up whenever
            // nothing is hovered.
            TColor glyphColor =
                (!mRollover.empty() && mRollover == run.mLinkId) ? run.mLinkColor : run.mColor;
            draw->mItalic = run.mItalic;
            draw->mStroke[0] = draw->mStroke[1] = 0.0f;
            if (outline) {
                draw->mStroke[0] = run.mOutlineSize;
                draw->SetColor(255, run.mOutlineColor, alpha);
            }
            if (bold) {
                // Bold is a stroke in the glyph's own colour: size 40 at scale 1 and bold scale 1
                // gives 0.5. Next to an outline it takes the second slot, and the outline grows by
                // the same 0.5 so that it still shows around the bold.
                float width = static_cast<float>(run.mSize) * scale * 0.0125f * font->GetBoldScale();
                draw->mStroke[outline ? 1 : 0] = width;
                draw->SetColor(outline ? 254 : 255, glyphColor, alpha);
                if (outline) draw->mStroke[0] += width;
            }
            draw->SetColor(1, glyphColor, alpha);
            draw->Start(startX, startY, target);

            if (run.mItalic != italicState) {
                float shift =
                    scale * run.mScale / 3.0f * (italicState ? font->GetAscent() : font->GetDescent());
                penX += shift * mCos;
                penY += shift * mSin;
                italicState = run.mItalic;
            }
            // Kept for the underline, which starts where the run's first glyph does, after any
            // slant shift.
            float runPenX = penX, runPenY = penY;
            float advances = 0.0f;
            for (int at = run.mStart; at <= run.mEnd && at >= 0 && static_cast<size_t>(at) < length;) {
                uint32_t code = 0;
                int n = TTextState::ReadChar(text, length, static_cast<size_t>(at), &code);
                if (n <= 0) break;
                at += n;
                int glyph = font->GetGlyphIndex(code);
                // The layout gave this character no width either, so the pen stays.
                if (glyph < 0) continue;
                draw->mScaleX = scale * run.mScale;
                draw->mScaleY = scale * run.mScale * font->GetGlyphScaleY(glyph);
                draw->Draw(font->GetGlyphData(glyph), Round(penX), Trunc(penY));
                float advance = font->GetGlyphAdvance(glyph);
                // The pen keeps its fraction and is rounded just for the drawing call, so rounding
                // errors do not add up along a line.
                penX += advance * run.mScale * scale * mCos;
                penY += advance * run.mScale * scale * mSin;
                advances += advance;
            }
            if (run.mTabPos != 0) {
                penX = static_cast<float>(run.mTabPos) * mCos;
                penY = static_cast<float>(run.mTabPos) * mSin;
            }
            if (run.mCursor) {
                // The cursor stays 3 units wide at any scale, while its height follows the font.
                draw->mScaleX = 1.0f;
                draw->mScaleY = scale * run.mScale;
                DrawBox(draw, 0, Round(font->GetDescent()), 3, Round(-font->GetAscent()), Round(penX),
                        Trunc(penY));
            }
            if (run.mUnderline && advances > 0.0f) {
                // The box is one unit wide and stretched to the run's length, so one cached
                // program serves underlines of different lengths. Stroke and slant are cleared
                // below, or a bold or italic run would distort it.
                draw->mScaleX = scale * run.mScale * advances;
                draw->mScaleY = 1.0f;
                draw->mStroke[0] = draw->mStroke[1] = 0.0f;
                draw->mItalic = false;
                DrawBox(draw, 0, 8, 1, 11, Round(runPenX), Trunc(runPenY));
            }
        });
    draw->Stop();
}

// Returns true when the text has been drawn, from the picture or as spans. False means that
// nothing was drawn and the caller has to do it.
bool TTextGraphic::DrawThroughCoverageCache(TVec2 const& p, unsigned maxHeight, float scale, int extraSpacing,
                                            float alpha) {
    TRenderer* renderer = TRenderer::GetInstance();
    TQzMiniVecDraw* draw = TQzMiniVecDraw::GetInstance();
    // The picture stands for spans blended over the screen by the renderer; anything else (a test's
    // own span sink, another blend mode, an alpha-only target) draws the spans.
    if (!mCoverageCacheEnabled || !gRendererScreen || draw->GetScreen() != gRendererScreen.get() ||
        !renderer->In2d() || !renderer->BlendsOver())
        return false;
    if (!mCoverage) mCoverage.reset(new TTextCoverageCache());
    TTextCoverageCache::TKey& key = mCoverage->Begin(mLayoutSerial);
    key.scale = scale;
    key.alpha = alpha;
    key.scroll = mScroll;
    key.maxHeight = maxHeight;
    key.extraSpacing = extraSpacing;
    key.spriteRender = mSpriteRender;
    if (key.rollover != mRollover) key.rollover = mRollover;
    // A pass without drawing: it collects the run starts that complete the key before DrawKept
    // compares it.
    ForEachDrawnRun(p, maxHeight, scale, extraSpacing,
                    [this](TTextLine const&, TTextRun const&, float startX, float startY, bool) {
                        mCoverage->Place(TQzMiniVecDraw::QuarterPlacement(startX),
                                         TQzMiniVecDraw::QuarterPlacement(startY));
                    });
    if (mCoverage->DrawKept()) {
        mDrawnFromPicture = true;
        return true;
    }
    if (!mCoverage->WorthKeeping()) {
        // This key was not seen on the drawing before, or its picture cannot be made: draw the
        // spans and compare again next time.
        DrawRuns(p, maxHeight, scale, extraSpacing, alpha, nullptr);
        mCoverage->Remember();
        return true;
    }
    if (!gTextSpanRecorder) gTextSpanRecorder.reset(new TTextSpanRecorder());
    gTextSpanRecorder->Clear();
    // The recorder passes the spans on to the renderer's screen, so this drawing appears while it
    // is being collected.
    gTextSpanRecorder->SetForward(gRendererScreen.get());
    draw->SetScreen(gTextSpanRecorder.get());
    DrawRuns(p, maxHeight, scale, extraSpacing, alpha, nullptr);
    // Put back before anything else draws; otherwise the screen test at the top would fail for
    // later text.
    draw->SetScreen(gRendererScreen.get());
    // The result is not needed: this drawing is already on the screen, and the cache remembers a
    // failure itself.
    mCoverage->Keep(gTextSpanRecorder->GetSpans());
    gTextSpanRecorder->Clear();
    return true;
}

void TTextGraphic::StartTextSystem() {
    // A second call keeps the existing screen and installs it again.
    if (!gRendererScreen) gRendererScreen.reset(new TRendererGlyphScreen());
    TQzMiniVecDraw::GetInstance()->SetScreen(gRendererScreen.get());
    TStatsOverlay::SetTextFactory(&TOverlayTextGraphic::Make);
}

void TTextGraphic::ShutDownTextSystem() {
    TStatsOverlay::SetTextFactory(nullptr);
    // The rasteriser holds a plain pointer to the renderer's screen, so it is shut down before
    // that object is destroyed.
    TQzMiniVecDraw::ShutDown();
    TFontData::ShutDown();
    gRendererScreen.reset();
    gTextSpanRecorder.reset();
}
