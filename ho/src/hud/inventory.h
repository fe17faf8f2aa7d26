// The inventory bag as the cursor overlay meets it: told when an item enters or leaves the
// hand, so that the bag hides that item's picture while the item is in hand. The bag itself
// (its items, pages and drag protocol) comes with the inventory; this is what the hand needs.
#pragma once

#include "core/base/str.h"

class TInventory {
public:
    // Registers with the cursor overlay there is; the destructor lets it go again.
    TInventory();
    virtual ~TInventory();
    TInventory(TInventory const&) = delete;
    TInventory& operator=(TInventory const&) = delete;

    // The item enters (true) or leaves (false) the hand.
    virtual void SetItemInHand(str name, bool inHand);
    // The item whose picture is hidden because it is in hand; "" for none.
    str const& GetItemInHand() const { return mItemInHand; }

private:
    str mItemInHand;
};
