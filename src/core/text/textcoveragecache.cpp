/*
 * Keeps one text drawing as a texture and replays it as a quad while later drawings have the same
 * key. The caller fills the key after Begin, adds run starts through Place and tries DrawKept; if
 * that declines, WorthKeeping decides between recording spans for Keep and plain drawing followed
 * by Remember. Three keys carry the state: the drawing at hand, the one before it and the kept
 * one. Run starts are stored relative to a base pixel, which lets the picture follow text that
 * moves by whole pixels.
 */
#include "core/text/textcoveragecache.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "core/base/debug.h"
#include "core/render/renderer.h"
#include "core/render/vertexset.h"
#include "core/texture/texture.h"
#include "core/texture/texturedata.h"

bool TTextCoverageCache::TKey::Matches(TKey const& other) const {
    return layout == other.layout && scale == other.scale && alpha == other.alpha && scroll == other.scroll &&
           maxHeight == other.maxHeight && extraSpacing == other.extraSpacing &&
           spriteRender == other.spriteRender && rollover == other.rollover && placements == other.placements;
}

TTextCoverageCache::TKey& TTextCoverageCache::Begin(unsigned long layout) {
    // The other fields still hold values from an earlier drawing, so the caller has to set each of
    // them.
    mNext.layout = layout;
    mNext.placements.clear();
    mBaseX = mBaseY = 0;
    return mNext;
}

void TTextCoverageCache::Place(int quarterX, int quarterY) {
    if (mNext.placements.empty()) {
        // The shift rounds down for negative positions too: 10 gives base 2 and remainder 2, -3
        // gives base -1 and remainder 1.
        mBaseX = quarterX >> 2;
        mBaseY = quarterY >> 2;
    }
    mNext.placements.push_back(quarterX - 4 * mBaseX);
    mNext.placements.push_back(quarterY - 4 * mBaseY);
}

bool TTextCoverageCache::TextureStillHolds() const {
    // A surface made again (a display reset) has lost the picture.
    return mTexture && mTexture->GetTextureData() && mTexture->GetTextureData()->GetSurfaceName() != 0 &&
           mTexture->GetTextureData()->GetSurfaceName() == mSurfaceName;
}

bool TTextCoverageCache::DrawKept() {
    if (!mHasKept || mKeptUnusable || !mNext.Matches(mKept)) return false;
    // Tested before the texture, because an empty picture has none.
    if (mKeptWidth == 0) return true;  // nothing visible
    if (!TextureStillHolds()) {
        // Keep has cleared the previous key, so this drawing goes out as spans and a matching one
        // after it makes the picture anew.
        mHasKept = false;
        return false;
    }
    unsigned int surfaceWidth = 0, surfaceHeight = 0;
    mTexture->GetInternalSize(&surfaceWidth, &surfaceHeight);
    float const left = static_cast<float>(mBaseX + mKeptLeft);
    float const top = static_cast<float>(mBaseY + mKeptTop);
    float const right = left + static_cast<float>(mKeptWidth);
    float const bottom = top + static_cast<float>(mKeptHeight);
    // The surface may be larger than the picture: 100 pixels on a surface 128 wide end at u =
    // 0.78125.
    float const u = static_cast<float>(mKeptWidth) / static_cast<float>(surfaceWidth);
    float const v = static_cast<float>(mKeptHeight) / static_cast<float>(surfaceHeight);
    float const corners[4][4] = {
        {left, top, 0, 0}, {right, top, u, 0}, {right, bottom, u, v}, {left, bottom, 0, v}};
    for (int i = 0; i < 4; ++i) {
        TPreScaledTransformedLitVert& vertex = mQuad[i];
        vertex.x = corners[i][0];
        vertex.y = corners[i][1];
        vertex.z = 0.1f;
        vertex.rhw = 0.5f;
        // White, because the picture's pixels already carry the text's colour and alpha.
        vertex.diffuse = TColor32(255, 255, 255, 255);
        vertex.specular = TColor32();
        vertex.u = corners[i][2];
        vertex.v = corners[i][3];
    }
    TRenderer* renderer = TRenderer::GetInstance();
    renderer->SetTexture(mTexture);
    renderer->DrawVertices(TRenderer::kDrawTriangleFan, TVertexSet(mQuad, 4));
    renderer->SetTexture(boost::shared_ptr<TTexture>());
    return true;
}

bool TTextCoverageCache::WorthKeeping() const {
    if (!mHasPrevious || !mNext.Matches(mPrevious)) return false;
    // A key whose picture could not be made is refused here; otherwise still text would retry the
    // texture on each drawing.
    return !(mHasKept && mKeptUnusable && mNext.Matches(mKept));
}

void TTextCoverageCache::Remember() {
    // Swapping hands the old placements buffer to mNext, where Begin empties it and reuses its
    // memory.
    std::swap(mPrevious, mNext);
    mHasPrevious = true;
}

void TTextCoverageCache::BlendSpanOver(TColor32* pixel, TColor32 color) {
    unsigned int const a = color.Alpha();
    unsigned int const d = pixel->Alpha();
    if (d == 0) {
        *pixel = color;
        return;
    }
    if (a == 0) return;
    // Two spans of alpha 128 give 128 + (128 * 127 + 127) / 255 = 192. As d is above zero here,
    // out and the divisor below cannot be zero.
    unsigned int const out = a + (d * (255 - a) + 127) / 255;
    unsigned int const divisor = out * 255;
    // The alpha is rounded, so a colour can come out a step above full.
    auto mix = [&](unsigned int source, unsigned int below) {
        unsigned int const c = (source * a * 255 + below * d * (255 - a) + divisor / 2) / divisor;
        return static_cast<unsigned char>(c > 255 ? 255 : c);
    };
    *pixel = TColor32(mix(color.Red(), pixel->Red()), mix(color.Green(), pixel->Green()),
                      mix(color.Blue(), pixel->Blue()), static_cast<unsigned char>(out));
}

bool TTextCoverageCache::Keep(std::vector<TRecordedSpan> const& spans) {
    // The key is stored before the picture exists, so a failure below is remembered for this same
    // key.
    mKept = mNext;
    mHasKept = true;
    mKeptUnusable = false;
    mHasPrevious = false;

    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (TRecordedSpan const& span : spans) {
        left = std::min(left, span.x0);
        right = std::max(right, span.x1);
        top = std::min(top, span.y);
        // Right and bottom are exclusive: a single span on row 7 gives top 7, bottom 8 and height
        // 1.
        bottom = std::max(bottom, span.y + 1);
    }
    if (spans.empty()) {
        // Nothing visible: the kept picture is empty and needs no texture.
        mKeptWidth = mKeptHeight = 0;
        return true;
    }
    long const width = static_cast<long>(right) - left;
    long const height = static_cast<long>(bottom) - top;
    if (width > kMaxSide || height > kMaxSide) {
        mKeptUnusable = true;
        return false;
    }
    unsigned int surfaceWidth = 0, surfaceHeight = 0;
    if (mTexture) mTexture->GetInternalSize(&surfaceWidth, &surfaceHeight);
    // A texture that holds the picture is filled again; a smaller one is replaced.
    if (!mTexture || surfaceWidth < width || surfaceHeight < height || mTexture->GetWidth() < width ||
        mTexture->GetHeight() < height) {
        mTexture.reset();
        mTexture =
            TTexture::Create(static_cast<unsigned int>(width), static_cast<unsigned int>(height), true);
        // The surface can come out larger than requested, and the pixel rows below must match its
        // real width.
        if (mTexture) mTexture->GetInternalSize(&surfaceWidth, &surfaceHeight);
    }
    if (!mTexture || !mTexture->GetTextureData() || surfaceWidth < width || surfaceHeight < height) {
        WriteDbg("text picture: no %ldx%ld texture; the text draws its spans", width, height);
        mTexture.reset();
        mKeptUnusable = true;
        return false;
    }
    // Covers the whole surface with clear pixels, so nothing of an earlier, larger picture remains
    // when the texture is reused.
    std::vector<TColor32> pixels(static_cast<size_t>(surfaceWidth) * surfaceHeight, TColor32(0, 0, 0, 0));
    for (TRecordedSpan const& span : spans) {
        TColor32* row = pixels.data() + static_cast<size_t>(span.y - top) * surfaceWidth;
        for (int x = span.x0; x < span.x1; ++x) BlendSpanOver(row + (x - left), span.color);
    }
    mTexture->GetTextureData()->FillSurface(surfaceWidth, surfaceHeight, pixels.data());
    // Read after the fill, so TextureStillHolds later compares against the surface that received
    // this picture.
    mSurfaceName = mTexture->GetTextureData()->GetSurfaceName();
    // With base 100 and left edge 98 this is -2; drawn again from base 140, the picture starts at
    // 138.
    mKeptLeft = left - mBaseX;
    mKeptTop = top - mBaseY;
    mKeptWidth = static_cast<int>(width);
    mKeptHeight = static_cast<int>(height);
    if (!TextureStillHolds()) {
        mTexture.reset();
        mKeptUnusable = true;
        return false;
    }
    return true;
}
