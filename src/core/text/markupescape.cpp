/*
 * Copies a range of text, putting a backslash before angle brackets and backslashes.
 */
#include "core/text/markupescape.h"

str EscapeMarkup(str const& text, uint32_t from, uint32_t to) {
    uint32_t const length = static_cast<uint32_t>(text.length());
    // A start at or past the clamped end gives an empty string.
    if (to > length) to = length;
    str out;
    for (uint32_t i = from; i < to; ++i) {
        char const c = text[i];
        if (c == '<' || c == '>' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

str EscapeMarkup(str const& text) {
    return EscapeMarkup(text, 0, static_cast<uint32_t>(text.length()));
}
