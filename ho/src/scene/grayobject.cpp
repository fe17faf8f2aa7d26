/*
 * A click only forwards the card owner and the object's name to the game window, and SetZoomOffset
 * records the zoom window the object lies in.
 */
#include "scene/grayobject.h"

#include "base/gamewindowmessage.h"
#include "core/sprite/sprite.h"

TGrayObject::TGrayObject(str name, boost::shared_ptr<TSprite> sprite)
    : TObject(name, "gray"), mSprite(sprite) {}

bool TGrayObject::OnMouseClick() {
    GameWindowMessage::SendFrom(mName, "Action", "GameWindow", "GrObjectTest", mCardOwner, mName, str());
    return false;
}

void TGrayObject::SetZoomOffset(str zoom, TVec2 offset) {
    mZoomName = zoom;
    mZoomOffset = offset;
    mInZoom = true;
}
