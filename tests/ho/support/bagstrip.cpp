/*
 * Finds where the bag's strip ends on screen by comparing a frame drawn with it to one drawn
 * without: pixels that differ belong to the strip. The rim colour comes from the cap's texture
 * instead, at the right end of the middle row.
 */
#include "ho/support/bagstrip.h"

#include <algorithm>

#include "core/math/color32.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "hud/inventory.h"

TBagStripEnd MeasureBagStripEnd(TInventory const& bag, TGameDriver::TFrame const& with,
                                TGameDriver::TFrame const& without) {
    TBagStripEnd end;
    // Frames of different sizes cannot be compared pixel by pixel, so the result keeps its
    // defaults.
    if (bag.GetCells().empty() || with.pixels.size() != without.pixels.size()) return end;
    int const top = static_cast<int>(bag.GetStripOrigin().y);
    int const height = static_cast<int>(bag.GetCells().front()->mTexture->GetHeight());
    end.middle = top + height / 2;
    for (int y = std::max(0, top); y < std::min(with.height, top + height); ++y) {
        for (int x = 0; x < with.width; ++x) {
            if (with.At(x, y) == without.At(x, y)) continue;
            if (y == end.middle) end.right = std::max(end.right, x);
            if (x == with.width - 1) ++end.onLastColumn;
        }
    }
    boost::shared_ptr<TTexture> const cap = bag.GetEndCap() ? bag.GetEndCap()->mTexture : nullptr;
    TColor32* pixels = nullptr;
    unsigned int pitch = 0;
    if (cap && cap->Lock(&pixels, &pitch)) {
        // The pitch counts pixels, not bytes; the mask drops the alpha byte.
        end.rim = pixels[static_cast<size_t>(height / 2) * pitch + cap->GetWidth() - 1].argb & 0xFFFFFFu;
        cap->Unlock();
    }
    return end;
}
