// One laid-out line of a text graphic: its runs, height, baseline and alignment.
#pragma once

#include <vector>

#include "core/text/textrun.h"

class TTextLine {
public:
    int mSize = 0;         // pixels
    int mBaseline = 0;     // quarter pixels
    int mAnchor = 0;       // pixel x of the alignment anchor
    float mOffset = 0.0f;  // pixels from the anchor to the line start
    std::vector<TTextRun> mRuns;
};
