/*
 * Builds a placement from position and scale, and combines it with a parent's.
 */
#include "core/render/drawspec.h"

TDrawSpec::TDrawSpec(TVec2 const& position, float alpha, float scale, unsigned int flags)
    : mCenter(0.0f, 0.0f),
      mColor(1.0f, 1.0f, 1.0f, 1.0f),
      mAlpha(alpha),
      mSourceRect(0, 0, 0, 0),
      mFlags(flags),
      mBlendMode(-1) {
    if (scale != 1.0f) mMatrix.Scale(scale);
    // Set after scaling, so the position itself is not scaled.
    mMatrix[2] = TVec3(position.x, position.y, 1.0f);
}

TDrawSpec TDrawSpec::GetRelative(TDrawSpec const& parent) const {
    TDrawSpec out(*this);
    out.mMatrix = mMatrix * parent.mMatrix;
    out.mAlpha = mAlpha * parent.mAlpha;
    // Two equal flips cancel out; the parent's source rectangle and centre flags are not
    // inherited.
    out.mFlags = mFlags ^ (parent.mFlags & (kFlipHorizontal | kFlipVertical));
    if (mBlendMode == -1) out.mBlendMode = parent.mBlendMode;
    return out;
}
