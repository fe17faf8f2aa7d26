// Told by the cursor overlay when an item enters or leaves the hand: the inventory bag listens,
// to hide the item's cell while it is held.
#pragma once

#include "core/base/str.h"

class THandListenerInterface {
public:
    virtual ~THandListenerInterface() = default;
    virtual void SetItemInHand(str name, bool inHand) = 0;
};
