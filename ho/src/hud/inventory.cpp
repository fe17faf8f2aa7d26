#include "hud/inventory.h"

#include "hud/overlaycursor.h"

TInventory::TInventory() {
    if (OverlayCursor* cursor = OverlayCursor::overlayCursor) cursor->mInventory = this;
}

TInventory::~TInventory() {
    OverlayCursor* cursor = OverlayCursor::overlayCursor;
    if (cursor && cursor->mInventory == this) cursor->mInventory = nullptr;
}

void TInventory::SetItemInHand(str name, bool inHand) {
    if (inHand) {
        mItemInHand = name;
    } else if (mItemInHand == name) {
        mItemInHand = str();
    }
}
