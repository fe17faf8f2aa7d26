// One achievement a room records: the script replayed, in priority order, when a save that
// holds it is loaded.
#pragma once

#include "core/base/str.h"

class TSI_Achievement {
public:
    str mName;          // as scripts record it
    str mScript;        // Lua text run on loading
    int mPriority = 0;  // lower runs first
};
