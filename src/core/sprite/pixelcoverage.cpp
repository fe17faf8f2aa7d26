#include "core/sprite/pixelcoverage.h"

#include <algorithm>
#include <cmath>

#include "core/render/drawspec.h"
#include "core/render/renderer.h"
#include "core/render/texturelink.h"
#include "core/sprite/spritetextureaccess.h"

TPixelCoverage::TPixelCoverage(TPoint const& point)
    : mX(static_cast<float>(point.x) + 0.5f), mY(static_cast<float>(point.y) + 0.5f) {}

bool TPixelCoverage::AddSprite(TTexture const& texture, TDrawSpec const& spec) {
    // A simple texture is never drawn as a sprite, so it neither covers nor sets a mode.
    if (texturelink::IsSimple(texture)) return true;
    int const sample = SampleAlpha(texture, spec);
    if (sample == -2) return false;
    if (spec.mBlendMode != -1) mBlendMode = spec.mBlendMode;
    if (sample < 0) return true;
    switch (mBlendMode) {
        case TRenderer::kBlendOpaque:
            mAlpha = sample;
            break;
        case TRenderer::kBlendMultiplicative:
            mAlpha = (mAlpha * sample + 127) / 255;
            break;
        default:
            mAlpha = std::min(255, mAlpha + sample);
            break;
    }
    return true;
}

int TPixelCoverage::SampleAlpha(TTexture const& texture, TDrawSpec const& spec) const {
    // The drawn rectangle of the texture, in texture pixels.
    float left = 0, top = 0, right = 0, bottom = 0;
    if (spec.mFlags & TDrawSpec::kUseSourceRect) {
        left = static_cast<float>(spec.mSourceRect.left);
        top = static_cast<float>(spec.mSourceRect.top);
        right = static_cast<float>(spec.mSourceRect.right);
        bottom = static_cast<float>(spec.mSourceRect.bottom);
    } else {
        right = static_cast<float>(texturelink::GetWidth(texture));
        bottom = static_cast<float>(texturelink::GetHeight(texture));
    }
    float const w = right - left;
    float const h = bottom - top;
    if (!(w > 0) || !(h > 0)) return -1;
    float ox, oy;
    if (spec.mFlags & TDrawSpec::kUseCenter) {
        ox = -spec.mCenter.x;
        oy = -spec.mCenter.y;
    } else {
        ox = (left - right) / 2;
        oy = (top - bottom) / 2;
    }

    // The pixel centre taken back through the matrix into the quad's own space.
    TMat3 const& m = spec.mMatrix;
    float const det = m[0].x * m[1].y - m[0].y * m[1].x;
    if (det == 0 || !std::isfinite(det)) return -1;
    float const px = mX - m[2].x;
    float const py = mY - m[2].y;
    float const qx = (px * m[1].y - py * m[1].x) / det - ox;
    float const qy = (py * m[0].x - px * m[0].y) / det - oy;
    if (!(qx >= 0 && qx < w && qy >= 0 && qy < h)) return -1;

    // Flips move the corners, not the texture points: the image is mirrored.
    float const sx = (spec.mFlags & TDrawSpec::kFlipHorizontal) ? w - qx : qx;
    float const sy = (spec.mFlags & TDrawSpec::kFlipVertical) ? h - qy : qy;
    unsigned int const tx = static_cast<unsigned int>(std::min(left + std::floor(sx), right - 1));
    unsigned int const ty = static_cast<unsigned int>(std::min(top + std::floor(sy), bottom - 1));

    unsigned char texel = 255;
    if (texturelink::HasAlpha(texture)) {
        auto peek = GetSpriteTextureAccess().peekAlpha;
        if (!peek || !peek(texture, tx, ty, &texel)) return -2;
    }
    // The vertex alpha byte, as the quad's vertices carry it.
    float const a = spec.mAlpha * 255.0f;
    int const vertexAlpha = a >= 255.0f ? 255 : (a > 0.0f ? static_cast<int>(a) : 0);
    return (vertexAlpha * texel + 127) / 255;
}
