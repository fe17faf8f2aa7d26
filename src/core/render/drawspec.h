// How to place, tint and blend one texture or sprite.
#pragma once

#include <cstdint>

#include "core/math/color.h"
#include "core/math/mat3.h"
#include "core/math/urect.h"
#include "core/math/vec2.h"

class TDrawSpec {
public:
    enum EFlags : uint32_t {
        kFlipHorizontal = 1,
        kFlipVertical = 2,
        kUseSourceRect = 4,
        kUseCenter = 8,
    };

    TDrawSpec(TVec2 const& position = TVec2(), float alpha = 1.0f, float scale = 1.0f,
              unsigned int flags = 0);
    TDrawSpec(TDrawSpec const&) = default;
    TDrawSpec& operator=(TDrawSpec const&) = default;

    // This spec placed inside its parent: this transform first, then the parent's; the
    // parent's flips toggle ours; an unset blend mode takes the parent's.
    TDrawSpec GetRelative(TDrawSpec const& parent) const;

    TMat3 mMatrix;
    TVec2 mCenter;
    TColor mColor;
    float mAlpha;
    TURect mSourceRect;
    uint32_t mFlags;
    int mBlendMode;  // a TRenderer::EBlendMode, or -1 to keep the current mode
};
