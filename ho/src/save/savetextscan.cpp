/*
 * Walks a save text once from front to back and measures how much of it is complete. A depth
 * counter rises with each start tag and falls with each closing one; whenever it comes back to
 * one, another element below the top is finished and the part to keep grows. The walk stops at the
 * closed top element, at markup that is cut short, or at the end of the text.
 */
#include "save/savetextscan.h"

#include <cstring>

namespace {

// The first position at or after from where the pattern starts; length when there is none.
size_t SaveScanFind(char const* text, size_t length, size_t from, char const* pattern) {
    // Adding the size to i keeps the comparison inside the text, even when less than a pattern's
    // length is left.
    size_t const size = std::strlen(pattern);
    for (size_t i = from; i + size <= length; ++i) {
        if (std::memcmp(text + i, pattern, size) == 0) return i;
    }
    return length;
}

}  // namespace

TSaveTextScan::TResult TSaveTextScan::Scan(char const* text, size_t length) {
    TResult result;
    result.fault = length;
    int depth = 0;
    size_t pos = 0;
    while (pos < length) {
        if (text[pos] != '<') {
            ++pos;
            continue;
        }
        // Comments, declarations and processing instructions change no level.
        if (pos + 3 < length && std::memcmp(text + pos, "<!--", 4) == 0) {
            // The search starts behind the opening four characters, so their dashes cannot count
            // as part of the end.
            size_t end = SaveScanFind(text, length, pos + 4, "-->");
            if (end == length) {
                result.fault = pos;
                return result;
            }
            pos = end + 3;
            continue;
        }
        if (pos + 1 < length && (text[pos + 1] == '?' || text[pos + 1] == '!')) {
            size_t end = SaveScanFind(text, length, pos + 2, ">");
            if (end == length) {
                result.fault = pos;
                return result;
            }
            pos = end + 1;
            continue;
        }
        // A tag: its end is the first '>' outside quotes.
        size_t end = pos + 1;
        // Remembers which quote is open: in title="a > b" the '>' does not end the tag, and an
        // apostrophe within double quotes changes nothing.
        char quote = 0;
        for (; end < length; ++end) {
            char c = text[end];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        if (end >= length) {
            result.fault = pos;
            return result;
        }
        bool const closing = pos + 1 < length && text[pos + 1] == '/';
        bool const selfClosed = !closing && text[end - 1] == '/';
        if (closing) {
            // With chapter, scene and card nested, closing the card gives 2 and moves nothing,
            // closing the scene gives 1 and counts a child, and closing the chapter gives 0 and
            // ends the scan.
            --depth;
            if (depth == 1) {
                result.keep = end + 1;
                ++result.children;
            } else if (depth <= 0) {
                result.keep = end + 1;
                result.whole = true;
                result.fault = length;
                return result;
            }
        } else if (selfClosed) {
            if (depth == 1) {
                result.keep = end + 1;
                ++result.children;
            } else if (depth == 0) {
                result.keep = end + 1;
                result.whole = true;
                return result;
            }
        } else {
            if (depth == 0) result.keep = end + 1;
            ++depth;
        }
        pos = end + 1;
    }
    return result;
}
