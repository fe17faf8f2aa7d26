// The software glyph rasteriser. It runs glyph programs (a byte code of move, line,
// quadratic-curve and fill commands in 1/128 font units), scan-converts the outlines with
// 4 x 4 subsamples per pixel into 16 coverage levels, adds optional outline and bold
// strokes, and emits horizontal spans of constant colour and alpha: to the screen through
// a span sink, or blended straight into a locked block of pixels. Rasterised glyphs are
// cached as span lists per placement, so redrawn text costs span emission only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/math/color.h"
#include "core/math/color32.h"

// A locked block of pixels (bytes blue, green, red, alpha) that spans are written into.
struct TPixelBuffer {
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;  // bytes per row
};

// One end of a finished span: spans go out as pairs (start, end) on one pixel row.
struct TSpanVertex {
    float x, y;
    TColor32 color;
};

// Where spans drawn "on the screen" go (the renderer, or a test).
class TGlyphScreen {
public:
    virtual ~TGlyphScreen() = default;
    // Called by Start for the screen: drawing without a texture.
    virtual void Begin() = 0;
    // Draws count / 2 one-pixel horizontal lines.
    virtual void DrawSpans(TSpanVertex const* vertices, unsigned int count) = 0;
};

class TQzMiniVecDraw {
public:
    static constexpr int kColumns = 3200;  // coverage columns: pixel c - 1600 from the glyph origin
    static constexpr int kBatchVertices = 256;
    static constexpr size_t kMaxCachedGlyphs = 16384;
    static constexpr size_t kMaxCachedSpans = size_t(1) << 21;
    static constexpr int kMaxRows = 1 << 20;

    TQzMiniVecDraw();
    virtual ~TQzMiniVecDraw();
    TQzMiniVecDraw(TQzMiniVecDraw const&) = delete;
    TQzMiniVecDraw& operator=(TQzMiniVecDraw const&) = delete;

    // The one rasteriser of the program, made (and calibrated) on first use.
    static TQzMiniVecDraw* GetInstance();
    static void ShutDown();
    // Empties the glyph cache of the one rasteriser, when it exists (fonts are going away).
    static void ForgetCachedGlyphs();

    // Where screen spans go; null drops them. Not owned.
    void SetScreen(TGlyphScreen* screen) { mScreen = screen; }
    TGlyphScreen* GetScreen() const { return mScreen; }

    void Calibrate();
    // Starts drawing at a point in pixels, on the screen (null) or into a pixel buffer.
    bool Start(float x, float y, TPixelBuffer const* target);
    // The quarter pixel a start coordinate falls in: glyphs drawn from starts in the same quarter
    // pixel, or whole pixels apart, give the same spans, moved by those pixels.
    static int QuarterPlacement(float v);
    // Draws a glyph program at an offset from the start point in quarter pixels.
    void Draw(unsigned char const* program, int dx, int dy);
    void Stop();
    void Flush();
    void SetColor(int index, TColor const& colour, float alphaScale);

    // The transform of the glyphs drawn next (font units to quarter pixels).
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mCos = 1.0f;
    float mSin = 0.0f;
    float mStroke[2] = {0.0f, 0.0f};  // outline and bold stroke widths in pixels
    bool mItalic = false;
    bool mAlphaAccumulate = false;  // into pixels: accumulate alpha instead of blending over

    // Figures for tests and the statistics display.
    size_t GetCachedGlyphCount() const { return mCache.size(); }
    unsigned long GetRasterisedCount() const { return mRasterised; }
    void ClearCache();

private:
    struct TEdge {
        float x0, y0, x1, y1;
        int nextInRow;
        float x, step;
        unsigned char colour, kind;
    };
    struct TCachedSpan {
        int16_t x0, x1;  // pixel columns from the glyph origin, end exclusive
        int32_t y;       // pixel row from the glyph origin
        uint8_t level, slot;
    };
    struct TGlyphKey {
        unsigned char const* program;
        uint8_t phaseX, phaseY;
        float scaleX, scaleY, stroke0, stroke1;
        uint8_t italic;
        float cos, sin;
        bool operator==(TGlyphKey const& o) const;
    };
    struct TGlyphKeyHash {
        size_t operator()(TGlyphKey const& k) const;
    };

    void RunProgram(unsigned char const* program);
    void SetEdge(float x0, float y0, float x1, float y1, int const* fills, int kind);
    void SetEdgeOutline(float x0, float y0, float x1, float y1, int slot);
    void AddSegment(float x0, float y0, float x1, float y1, int const* fills, int shape);
    void ScanConvert();
    void CloseSpan(int start, int end, int colourIndex);
    void HLineBatchFlush();
    void EmitSpan(int x0, int x1, int yRelative, int level, int slot);
    void FlushToPixelBuffer();

    TGlyphScreen* mScreen = nullptr;
    TSpanVertex mVertices[kBatchVertices] = {};
    int mVertexCount = 0;

    TColor32 mRamps[4][32];
    unsigned char mSlotOf[256];

    std::vector<TEdge> mEdges;
    std::vector<int> mRowFirst;  // first edge starting on each row, -1 for none
    std::vector<int> mActive;
    int mRowsNeeded = 0;
    int mMiddleRow = 0;
    int mLeastRow = 99999;
    int mGreatestRow = -99999;

    unsigned char mCoverage[4][kColumns + 2];
    bool mSlotDirty[4] = {false, false, false, false};
    int mLeastColumn = kColumns - 1;
    int mGreatestColumn = 0;
    int mPixelRow = 0;

    int mOriginX = 0, mOriginY = 0;
    int mPhaseX = 0, mPhaseY = 0;
    int mPixelPart = 0;  // whole pixels of the current glyph's x offset
    int mGy = 0;         // the current glyph's y offset in quarter pixels, phase included
    int mKeyPhaseX = 0;

    std::unordered_map<TGlyphKey, std::vector<TCachedSpan>, TGlyphKeyHash> mCache;
    size_t mCachedSpans = 0;
    std::vector<TCachedSpan>* mRecording = nullptr;
    unsigned long mRasterised = 0;

    bool mCalibrated = false;
    float mCalXStart = 0.25f, mCalXEnd = 0.25f, mCalY = 0.25f;

    TPixelBuffer mTarget;
    bool mHasTarget = false;

    static TQzMiniVecDraw* mInstance;
};
