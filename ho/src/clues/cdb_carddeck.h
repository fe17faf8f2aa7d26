// The clue cards of one room, as the room hands them to the HUD (which keeps them).
#pragma once

#include <list>
#include <memory>

#include "clues/cdb_card.h"
#include "core/base/str.h"

class cdb_CardDeck {
public:
    str mName;  // the room's name
    // One per red object of the room, in the room's object order.
    std::list<std::unique_ptr<cdb_Card>> mCards;
};
