/*
 * Turns a click into a message posted under the object's own name, and keeps the zoom window it
 * lies in.
 */
#include "scene/redobject.h"

#include "base/gamewindowmessage.h"

TRedObject::TRedObject(str name) : TObject(name, "red") {}

bool TRedObject::OnMouseClick() {
    GameWindowMessage::SendFrom(mName, "Action", "GameWindow", "RedObjectTest", mName, str(), str());
    return false;
}

void TRedObject::SetZoomOffset(str zoom, TVec2 offset) {
    mZoomName = zoom;
    mZoomOffset = offset;
    mInZoom = true;
}
