// The scale tasks' rewrite of a sprite's draw spec: a fresh spec (identity matrix, zero
// centre, white, alpha 1, no source rectangle, no flags, blend mode -1) scaled uniformly by
// s, into which the chosen fields of the current spec are copied back. Whatever is not
// copied (rotation, colour, source rectangle, and unless chosen alpha and blend mode) is
// reset on every rewrite.
#pragma once

#include "core/render/drawspec.h"

class TSpriteScaleRewrite {
public:
    enum EKeep : unsigned int {
        kKeepPlacing = 1,  // flags, centre and translation: always kept
        kKeepBlendMode = 2,
        kKeepAlpha = 4,
    };

    static TDrawSpec Rewrite(TDrawSpec const& current, float s, unsigned int keep) {
        TDrawSpec fresh;
        fresh.mMatrix.Scale(s);
        fresh.mFlags = current.mFlags;
        fresh.mCenter = current.mCenter;
        fresh.mMatrix[2] = current.mMatrix[2];
        if (keep & kKeepBlendMode) fresh.mBlendMode = current.mBlendMode;
        if (keep & kKeepAlpha) fresh.mAlpha = current.mAlpha;
        return fresh;
    }
};
