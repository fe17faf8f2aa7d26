// One resource group a game-map element needs: the id of a group of "resources.xml" and
// whether the group is unloaded again when the element ends.
#pragma once

#include "core/base/str.h"

class tRes {
public:
    str mName;             // a group id of "resources.xml"
    bool mUnload = false;  // unloaded when the element ends
};
