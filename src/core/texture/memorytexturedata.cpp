/*
 * Holds a texture's pixels in one vector, row after row, and does in plain loops what a graphics
 * back end would do. CreateSurface sizes the vector and comes first; FillSurface, Lock, CopyPixels
 * and PeekAlpha do no pixel work while it is empty. Lock hands out the vector's own memory, so
 * writes take effect at once, and Unlock then restores full alpha on surfaces without an alpha
 * channel. CopyPixels reads from this surface and writes through the destination's Lock and
 * Unlock.
 */
#include "core/texture/memorytexturedata.h"

#include <algorithm>
#include <new>

#include "core/base/debug.h"
#include "core/texture/texture.h"

namespace {
// A colour channel as a byte, rounded as the graphics card rounds a clear colour.
unsigned char MemorySurfaceByte(float value) {
    // Values outside 0 to 1 are settled before the cast, which is undefined for results a byte
    // cannot hold. 0.5 gives 127.5 + 0.5 = 128.
    if (value <= 0.0f) return 0;
    if (value >= 1.0f) return 255;
    return static_cast<unsigned char>(value * 255.0f + 0.5f);
}
}  // namespace

// A new surface is transparent black whether or not a clear is asked for.
bool TMemoryTextureData::CreateSurface(unsigned int width, unsigned int height, bool) {
    // Widened before multiplying, so the product is not limited to 32 bits where size_t is larger.
    size_t const count = static_cast<size_t>(width) * height;
    try {
        mPixels.assign(count, TColor32());
    } catch (std::bad_alloc const&) {
        WriteDbg("texture surface: no memory for %ux%u pixels", width, height);
        mPixels.clear();
        return false;
    }
    // The surface is exactly as large as the image, without rounding up, and row r starts at r *
    // mSurfaceWidth.
    mWidth = mSurfaceWidth = width;
    mHeight = mSurfaceHeight = height;
    mBorderX = mBorderY = 0;
    return true;
}

bool TMemoryTextureData::FillSurface(unsigned int rowLength, unsigned int rows, TColor32* pixels) {
    if (!pixels || mPixels.empty()) return true;
    // The copy covers only what source, image and surface have in common. Source rows advance by
    // rowLength and target rows by the surface width, so the two may differ.
    unsigned int const width = std::min({mWidth, rowLength, mSurfaceWidth});
    unsigned int const height = std::min({mHeight, rows, mSurfaceHeight});
    for (unsigned int r = 0; r < height; ++r)
        std::copy_n(pixels + static_cast<size_t>(r) * rowLength, width,
                    mPixels.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(r) * mSurfaceWidth));
    return true;
}

bool TMemoryTextureData::Lock(TColor32** pixels, unsigned int* pitch) {
    if (!pixels || !pitch || mPixels.empty()) return false;
    *pixels = mPixels.data();
    *pitch = mSurfaceWidth;
    return true;
}

void TMemoryTextureData::Unlock() {
    // Whoever wrote through Lock may have left any alpha in the pixels; without an alpha channel
    // they are made opaque here.
    if (HasFlag(kSurfaceAlpha)) return;
    for (unsigned int r = 0; r < mHeight && r < mSurfaceHeight; ++r)
        for (unsigned int c = 0; c < mWidth && c < mSurfaceWidth; ++c)
            mPixels[static_cast<size_t>(r) * mSurfaceWidth + c].SetAlpha(255);
}

void TMemoryTextureData::Clear() {
    std::fill(mPixels.begin(), mPixels.end(), TColor32());
}

void TMemoryTextureData::FillRect(int left, int top, int right, int bottom, TColor const& color, bool) {
    TColor c = color;
    // Follows the same rule as Unlock: without an alpha channel the stored alpha is 255.
    if (!HasFlag(kSurfaceAlpha)) c.a = 1.0f;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, static_cast<int>(mSurfaceWidth));
    bottom = std::min(bottom, static_cast<int>(mSurfaceHeight));
    // A rectangle wholly outside has no extent left after the cut, such as left 70 with right cut
    // to 64, and would give fill_n a negative count.
    if (right <= left || bottom <= top) return;
    TColor32 const packed(MemorySurfaceByte(c.r), MemorySurfaceByte(c.g), MemorySurfaceByte(c.b),
                          MemorySurfaceByte(c.a));
    for (int r = top; r < bottom; ++r)
        std::fill_n(mPixels.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(r) * mSurfaceWidth + left),
                    right - left, packed);
}

void TMemoryTextureData::CopyPixels(int x, int y, TRect const* source,
                                    boost::shared_ptr<TTexture> destination) {
    // Without a back end there is no frame buffer to copy onto.
    if (!destination || mPixels.empty()) return;
    TRect const rect =
        source ? *source : TRect(0, 0, static_cast<int32_t>(mWidth), static_cast<int32_t>(mHeight));
    TColor32* target = nullptr;
    unsigned int pitch = 0;
    if (!destination->Lock(&target, &pitch)) return;
    // The target rectangle cut to the destination image, then to this surface.
    int const width = static_cast<int>(destination->GetWidth());
    int const height = static_cast<int>(destination->GetHeight());
    for (int row = std::max(y, 0); row < std::min(y + (rect.bottom - rect.top), height); ++row) {
        // Pixels cut off at the destination's edge are skipped in the source too: with y = -3 and
        // rect.top = 0, row 0 takes source row 3.
        int const sy = rect.top + (row - y);
        if (sy < 0 || sy >= static_cast<int>(mSurfaceHeight)) continue;
        for (int col = std::max(x, 0); col < std::min(x + (rect.right - rect.left), width); ++col) {
            int const sx = rect.left + (col - x);
            if (sx < 0 || sx >= static_cast<int>(mSurfaceWidth)) continue;
            target[static_cast<size_t>(row) * pitch + col] =
                mPixels[static_cast<size_t>(sy) * mSurfaceWidth + sx];
        }
    }
    // Reached only after a successful Lock. A memory destination without alpha also turns the
    // copied pixels opaque here.
    destination->Unlock();
}

bool TMemoryTextureData::PeekAlpha(unsigned int x, unsigned int y, unsigned char* alpha) const {
    if (!alpha || mPixels.empty()) return false;
    if (x >= mSurfaceWidth || y >= mSurfaceHeight) {
        *alpha = 0;
        // Outside the surface counts as an answer, fully transparent; false is kept for having no
        // pixels or no place to put the result.
        return true;
    }
    *alpha = HasFlag(kSurfaceAlpha) ? mPixels[static_cast<size_t>(y) * mSurfaceWidth + x].Alpha() : 255;
    return true;
}
