// The picture of a text graphic's drawing on the screen, kept in a texture: text drawn the same
// way frame after frame costs one textured quad instead of its spans. A picture depends on the
// layout, the colours, the scale and where each run's glyphs start within a pixel; a drawing
// that matches the kept one in all of that reuses the picture, moved by whole pixels. The
// picture is made only from a drawing seen twice in a row, so text that changes every frame
// (a fade, a turn, a counter) keeps drawing its spans and costs no texture uploads.
#pragma once

#include <boost/shared_ptr.hpp>
#include <vector>

#include "core/base/str.h"
#include "core/render/vertices.h"
#include "core/text/textspanrecorder.h"

class TTexture;

class TTextCoverageCache {
public:
    // Everything a drawing's picture depends on.
    struct TKey {
        unsigned long layout = 0;  // which layout the lines come from
        float scale = 0.0f;
        float alpha = 0.0f;
        float scroll = 0.0f;
        unsigned int maxHeight = 0;
        int extraSpacing = 0;
        bool spriteRender = false;
        str rollover;
        // Each drawn run's start in quarter pixels from the base pixel: x, then y.
        std::vector<int> placements;

        bool Matches(TKey const& other) const;
    };

    // The widest and tallest picture kept; larger text draws its spans.
    static constexpr int kMaxSide = 1024;

    TTextCoverageCache() = default;
    TTextCoverageCache(TTextCoverageCache const&) = delete;
    TTextCoverageCache& operator=(TTextCoverageCache const&) = delete;

    // Starts the key of the drawing about to happen (placements emptied, memory kept); the
    // text graphic fills it in, adding placements through Place.
    TKey& Begin(unsigned long layout);
    // Adds a run start in quarter pixels of the target; the first sets the base pixel.
    void Place(int quarterX, int quarterY);

    // Draws the kept picture when the drawing matches it; false otherwise.
    bool DrawKept();
    // True when this drawing matches the one before it and has not yet been found too large:
    // the caller records its spans and hands them to Keep.
    bool WorthKeeping() const;
    // Makes the picture from the spans of this drawing; false (and remembered) when it is too
    // large or no texture can be made.
    bool Keep(std::vector<TRecordedSpan> const& spans);
    // Ends a drawing that was not kept: it becomes the one the next drawing is compared with.
    void Remember();

    // Texture memory of the kept picture, for tests.
    boost::shared_ptr<TTexture> const& GetTexture() const { return mTexture; }

    // Over-blends span colours into a picture of straight (not premultiplied) colours, as the
    // screen blends them one after another: the first span over a clear pixel keeps its bytes.
    static void BlendSpanOver(TColor32* pixel, TColor32 color);

private:
    bool TextureStillHolds() const;

    TKey mNext;
    TKey mPrevious;
    TKey mKept;
    bool mHasPrevious = false;
    bool mHasKept = false;
    bool mKeptUnusable = false;
    int mBaseX = 0, mBaseY = 0;       // base pixel of the drawing about to happen
    int mKeptLeft = 0, mKeptTop = 0;  // the picture's top-left corner from the base pixel
    int mKeptWidth = 0, mKeptHeight = 0;
    boost::shared_ptr<TTexture> mTexture;
    unsigned int mSurfaceName = 0;
    TPreScaledTransformedLitVert mQuad[4] = {};
};
