#include "hints/hintitem.h"

#include "core/sprite/sprite.h"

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
