/*
 * A click sends the card owner, object name and inventory name to the game window and changes
 * nothing here.
 */
#include "scene/greenobject.h"

#include "base/gamewindowmessage.h"
#include "core/sprite/sprite.h"

TGreenObject::TGreenObject(str name, str inventoryName, boost::shared_ptr<TSprite> silhouetteSprite,
                           boost::shared_ptr<TSprite> inventorySprite)
    : TObject(name, "green"),
      mSilhouetteSprite(silhouetteSprite),
      mInventorySprite(inventorySprite),
      mInventoryName(inventoryName) {}

bool TGreenObject::OnMouseClick() {
    GameWindowMessage::SendFrom(mName, "Action", "GameWindow", "GreenObjectTest", mCardOwner, mName,
                                mInventoryName);
    return false;
}

// The flag goes up even for a zero offset, so it, not the offset, marks an object as zoomed.
void TGreenObject::SetZoomOffset(str zoom, TVec2 offset) {
    mZoomName = zoom;
    mZoomOffset = offset;
    mInZoom = true;
}
