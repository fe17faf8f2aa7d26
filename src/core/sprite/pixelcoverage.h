// The alpha coverage that drawing leaves at one screen pixel, worked out from texture
// pixels kept in memory instead of drawing into a render target and reading it back.
// Quads are added in drawing order; each blends into the coverage as the back end's
// alpha-only render target blends it (normal, additive and subtractive add and saturate,
// opaque replaces, multiplicative multiplies), with the blend mode carried from draw to
// draw as the renderer carries it.
#pragma once

#include "core/math/point.h"

class TDrawSpec;
class TTexture;

class TPixelCoverage {
public:
    // The pixel of the point, in the space of the draw specs added later.
    explicit TPixelCoverage(TPoint const& point);

    // Adds the texture quad that TTexture::DrawSprite would draw with the draw spec. False when
    // the quad covers the pixel but the texture's pixels cannot be read in memory.
    bool AddSprite(TTexture const& texture, TDrawSpec const& spec);

    // 0..255.
    int GetAlpha() const { return mAlpha; }

private:
    // The texture's alpha under the pixel centre times the draw spec's alpha byte; -1 when the
    // quad misses the pixel; -2 when the pixels are not in memory.
    int SampleAlpha(TTexture const& texture, TDrawSpec const& spec) const;

    float mX;  // the pixel centre
    float mY;
    int mAlpha = 0;
    int mBlendMode = 0;  // the mode in force: a 2D block starts in normal blending
};
