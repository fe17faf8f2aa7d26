// The open bag's strip read back from two frames alike but for the strip (the frame with it and
// the frame with the strip hidden): where the strip ends and whether the picture cuts it.
#pragma once

#include <cstdint>

#include "ho/support/gamedriver.h"

class TInventory;

struct TBagStripEnd {
    // The strip's last column along its middle row (-1: the strip draws nothing there).
    int right = -1;
    int middle = 0;
    // The strip's pixels on the picture's last column, over all of its rows.
    int onLastColumn = 0;
    // The end cap's own last column at the middle row, 0xRRGGBB: the strip ends with it when the
    // frame shows this at (right, middle).
    uint32_t rim = 0;
};

TBagStripEnd MeasureBagStripEnd(TInventory const& bag, TGameDriver::TFrame const& with,
                                TGameDriver::TFrame const& without);
