// One frame of an animation sheet: its rectangle, the pixel placed at the drawing origin,
// its named anchor points, an optional extra transform and an alpha factor.
#pragma once

#include <vector>

#include "core/base/str.h"
#include "core/math/mat3.h"

struct TAnimationAnchor {
    str mName;
    int mX = 0;
    int mY = 0;
};

struct TAnimationFrame {
    // A first transform value of exactly this means the frame has no transform.
    static constexpr float kNoTransform = -10000000.0f;

    bool HasTransform() const { return mXform[0] != kNoTransform; }
    // The transform as a matrix of row vectors: (x, y) becomes (a·x + c·y + e, b·x + d·y + f).
    TMat3 TransformMatrix() const {
        return TMat3(mXform[0], mXform[1], 0.0f, mXform[2], mXform[3], 0.0f, mXform[4], mXform[5], 1.0f);
    }

    str mName;
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
    int mRegX = 0;
    int mRegY = 0;
    int mAnchorCount = 0;
    std::vector<TAnimationAnchor> mAnchors;
    float mXform[6] = {kNoTransform, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    float mAlpha = 1.0f;
};
