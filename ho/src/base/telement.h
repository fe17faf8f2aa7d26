// One playable element of the game map: a chapter of rooms, a comic cut-scene or a Flash
// movie, with the resource groups to load before it starts. The game manager owns every
// element; the play queue points at them (an element may stand in it more than once).
#pragma once

#include <list>
#include <memory>

#include "base/tlevel.h"
#include "base/tres.h"
#include "core/base/str.h"

class tElement {
public:
    str mName;                   // the play queue names elements by it
    str mFile;                   // handed to the comics or Flash player
    str mType;                   // "chapter", "comics" or "flash"
    std::list<tRes> mResources;  // in document order
    std::list<tLevel> mLevels;   // a chapter's rooms in document order; empty otherwise
    str mStartLevel;             // the room a chapter shows first; empty otherwise
};

// Every element of the game map, in document order (owned).
using TElementList = std::list<std::unique_ptr<tElement>>;
// The play queue, front first (not owned).
using TElementQueue = std::list<tElement*>;
