// One clue card of a room (one red object) with the objects it lists.
#pragma once

#include <list>
#include <memory>

#include "clues/cdb_element.h"
#include "core/base/str.h"

class cdb_Card {
public:
    str mName;           // the red object's name, the card's name everywhere
    int mType = 0;       // list type: 0 text list, 1 silhouette pictures, 2 part pictures
    bool mOpen = false;  // the card starts face up
    bool mDone = false;  // every listed object was found
    // Its gray objects in the red object's order, then its green ones.
    std::list<std::unique_ptr<cdb_Element>> mElements;
};
