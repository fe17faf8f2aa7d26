// One level of a chapter: a room, the room file it is built from, and whether its room
// button can be used from the start.
#pragma once

#include "core/base/str.h"

class tLevel {
public:
    str mName;           // the room's name
    str mFile;           // the room XML file
    bool mOpen = false;  // false: the chapter locks the room's button
};
