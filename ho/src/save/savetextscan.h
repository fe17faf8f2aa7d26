// Finds how much of a damaged save text can be trusted: the XML text is followed element by
// element one level inside its top element, and the scan reports where the last of those
// elements that was read to its end stops and where the structure breaks (a tag, comment or
// declaration cut short, or elements still open at the end). Only the markup is followed:
// quotes count inside tags, element text is skipped.
#pragma once

#include <cstddef>

class TSaveTextScan {
public:
    struct TResult {
        // Bytes from the start up to the end of the last element of the second level read to its
        // end, or of the top element's start tag when none was; 0 when that tag was never read.
        size_t keep = 0;
        // Where the damage lies; the text's length when it ends with elements open.
        size_t fault = 0;
        // The elements of the second level read to their end before the fault.
        int children = 0;
        // The top element was closed: nothing is damaged at this level.
        bool whole = false;
    };

    static TResult Scan(char const* text, size_t length);
};
