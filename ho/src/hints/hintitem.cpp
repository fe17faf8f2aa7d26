/*
 * Holds one target's settings and works out its screen position on demand. The position is
 * computed from the picture at each GetPos call, so a hint follows a picture that has moved since
 * the strategy was set.
 */
#include "hints/hintitem.h"

#include "core/anim/animatedsprite.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"

void THintItem::SetMainParams(bool enabled, str name, str kind) {
    mEnabled = enabled;
    mName = name;
    mKind = kind.empty() ? str("butterfly") : kind;
}

void THintItem::SetPointStrategy(TVec2 point) {
    mPoint = point;
    mPicStrategy = false;
}

void THintItem::SetPicStrategy(boost::shared_ptr<TSprite> picture, bool useCenter, TVec2 point) {
    mPic = picture;
    mUseCenter = useCenter;
    mPoint = point;
    mPicStrategy = true;
}

void THintItem::SetZoom(str zoom) {
    if (zoom.empty()) return;
    mHasZoom = true;
    mZoom = zoom;
}

TVec2 THintItem::GetPos() const {
    if (!mPicStrategy) return mPoint;
    if (!mPic) return mPoint;  // a picture the room lacks: the point alone
    TVec2 const place(mPic->mDrawSpec.mMatrix[2].x, mPic->mDrawSpec.mMatrix[2].y);
    if (!mUseCenter) return place + mPoint;
    if (mPic->IsKindOf(TAnimatedSprite::ClassId()) || !mPic->mTexture) return place;
    // The halves are taken before the conversion to float, and mPoint is not added here. A 35 by
    // 20 texture at (100, 50) gives (117, 60).
    return place + TVec2(static_cast<float>(mPic->mTexture->GetWidth() / 2),
                         static_cast<float>(mPic->mTexture->GetHeight() / 2));
}
