/*
 * Reads inline markup out of a text, one tag or one character per call, and keeps the style that
 * results. ParseTag copies a tag into a cleaned buffer, picks an action by how its name begins and
 * fetches values through GetAttribute, which ReadInt and ReadColor turn into numbers and colours.
 * Font and alignment tags push and pop fixed stacks, while bold, italic, underline, link and
 * outline are single values that do not nest. Tags have to be parsed in text order, because font
 * and link tags start from the state that earlier tags left. ReadChar uses none of that state.
 */
#include "core/text/textstate.h"

#include <cstring>

namespace {
constexpr int kDepthLimit = 1 << 20;  // the depth counters stop here

bool StartsWith(char const* text, char const* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Changes ASCII letters only, whatever the locale, so the bytes of multi-byte characters pass
// through unchanged.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The -1 for any other character is what ends the digit loop in ReadColor.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

TTextState::TTextState() {
    // -1 stands for no alignment asked for. Tags store from slot 1 upwards, so it is read again
    // once all alignment tags are closed.
    for (int i = 0; i < kStackSize; ++i) mAlign[i] = -1;
}

// Gives the stack entry itself, so writing through the reference changes what later font tags
// inherit.
TFontEntry& TTextState::CurrentFont() {
    int depth = mFontDepth < 0 ? 0 : (mFontDepth >= kStackSize ? kStackSize - 1 : mFontDepth);
    return mFonts[depth];
}

int TTextState::CurrentAlign() const {
    int depth = mAlignDepth < 0 ? 0 : (mAlignDepth >= kStackSize ? kStackSize - 1 : mAlignDepth);
    return mAlign[depth];
}

int TTextState::ReadInt(char const* text, int low, int high) {
    // atoi rules (blanks, a sign, leading digits), saturating instead of overflowing.
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' || *text == '\v')
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        // Once value reaches 1000000000 further digits are dropped, which keeps it below
        // 10000000000 and free of overflow. That is already past the bounds ParseTag passes, so
        // the clamp comes out the same: "99999999999" with a high of 2048 reads as 2048.
        if (value < 1000000000LL) value = value * 10 + (*text - '0');
    }
    if (negative) value = -value;
    if (value < low) return low;
    if (value > high) return high;
    return static_cast<int>(value);
}

TColor TTextState::ReadColor(char const* text, bool withAlpha) {
    bool eightLong = std::strlen(text) == 8;
    if (*text == '#') ++text;
    uint32_t number = 0;  // wraps like an unsigned number read past 32 bits
    // Ends at the first character that is no hex digit; with no digits at all the colour is black.
    // "FF8000" gives red 255, green 128 and blue 0, each then divided by 255.
    for (int digit; (digit = HexDigit(*text)) >= 0; ++text)
        number = (number << 4) | static_cast<uint32_t>(digit);
    float alpha = 1.0f;
    if (withAlpha && eightLong) {
        // Alpha is the lowest byte, and the shift puts the other three where a six-digit value has
        // them: "FF000080" gives alpha 128/255 and leaves 0xFF0000.
        alpha = static_cast<float>(number & 0xFF) / 255.0f;
        number >>= 8;
    }
    return TColor(static_cast<float>((number >> 16) & 0xFF) / 255.0f,
                  static_cast<float>((number >> 8) & 0xFF) / 255.0f,
                  static_cast<float>(number & 0xFF) / 255.0f, alpha);
}

bool TTextState::GetAttribute(char const* tag, char const* name, char* value) {
    char const* at = std::strstr(tag, name);
    if (!at) return false;
    at += std::strlen(name);
    // Double quotes are preferred; a single quote is looked for only when no double quote follows.
    // On a false return value is left untouched.
    char const* open = std::strchr(at, '"');
    if (!open) open = std::strchr(at, '\'');
    if (!open) return false;
    char const* close = std::strchr(open + 1, '"');
    if (!close) close = std::strchr(open + 1, '\'');
    if (!close) return false;
    size_t n = static_cast<size_t>(close - open - 1);
    // Longer values are cut to 127 bytes, leaving room for the terminator in the caller's buffer.
    if (n > kTagBytes - 1) n = kTagBytes - 1;
    std::memcpy(value, open + 1, n);
    value[n] = '\0';
    return true;
}

bool TTextState::ParseTag(char const* text, int* consumed, bool* lineBreak, int* pad, bool* cursor,
                          bool* alignChanged, int* tabPos) {
    *tabPos = 0;
    // Requiring the '>' up front also keeps the copy loop below from running past the end of the
    // text.
    if (!text || text[0] != '<' || !std::strchr(text + 1, '>')) return false;

    // Keep the tag: blanks outside quotes dropped, names lower-cased, values keeping their
    // case from "=" up to their first blank.
    char tag[kTagBytes + 1];
    int kept = 0;
    int scanned = 0;
    bool inQuotes = false;
    bool keepCase = false;
    // At most 128 bytes are kept, and the one extra byte of tag takes the terminator. Dropped
    // blanks count in scanned but not in kept, so consumed is a length in the source text.
    while (kept < kTagBytes) {
        char c = text[scanned++];
        if (c == ' ') {
            keepCase = false;
            if (inQuotes) tag[kept++] = c;
        } else {
            if (c == '"' || c == '\'') {
                inQuotes = !inQuotes;
            } else if (c == '=') {
                keepCase = true;
            }
            // With this, <FONT Color="FF00AA"> is kept as <fontcolor="FF00AA">.
            tag[kept++] = keepCase ? c : Lower(c);
        }
        if (c == '>') break;
    }
    tag[kept] = '\0';
    *consumed = scanned;

    char const* name = tag + 1;
    char value[kTagBytes];
    // "br" has to be tested before "b", which would match it too. Closing names begin with a slash
    // and cannot match an opening one.
    if (StartsWith(name, "br")) {
        *lineBreak = true;
        if (GetAttribute(tag, "pad", value)) *pad = ReadInt(value, -kMaxPad, kMaxPad);
    } else if (StartsWith(name, "/p")) {
        *lineBreak = true;
    } else if (StartsWith(name, "a")) {
        if (GetAttribute(tag, "id", value)) mLinkId = value;
        if (GetAttribute(tag, "color", value)) {
            mLinkColor = ReadColor(value, false);
        } else {
            // A link without a colour takes the font colour at the moment it opens; font tags
            // inside the link do not change it.
            mLinkColor = CurrentFont().color;
        }
    } else if (StartsWith(name, "/a")) {
        mLinkId = str();
        mLinkColor = CurrentFont().color;
    } else if (StartsWith(name, "b")) {
        mBold = true;
    } else if (StartsWith(name, "/b")) {
        mBold = false;
    } else if (StartsWith(name, "i")) {
        mItalic = true;
    } else if (StartsWith(name, "/i")) {
        mItalic = false;
    } else if (StartsWith(name, "u")) {
        mUnderline = true;
    } else if (StartsWith(name, "/u")) {
        mUnderline = false;
    } else if (StartsWith(name, "cursor")) {
        *cursor = true;
    } else if (StartsWith(name, "center") || StartsWith(name, "left") || StartsWith(name, "right")) {
        *alignChanged = true;
        // The depth goes on counting past the last slot so that closing tags still pair with their
        // opening ones. At depth 32 nothing is stored and CurrentAlign reads slot 31.
        if (mAlignDepth < kDepthLimit) ++mAlignDepth;
        if (mAlignDepth < kStackSize) mAlign[mAlignDepth] = name[0] == 'c' ? 1 : (name[0] == 'l' ? 0 : 2);
    } else if (StartsWith(name, "/center") || StartsWith(name, "/left") || StartsWith(name, "/right")) {
        *alignChanged = true;
        if (mAlignDepth > 0) --mAlignDepth;
    } else if (StartsWith(name, "font")) {
        if (mFontDepth < kDepthLimit) ++mFontDepth;
        if (mFontDepth < kStackSize) {
            TFontEntry& entry = mFonts[mFontDepth];
            // Starting from the enclosing entry lets the tag inherit each attribute it does not
            // give.
            entry = mFonts[mFontDepth - 1];
            if (GetAttribute(tag, "size", value)) entry.size = ReadInt(value, 0, kMaxFontSize);
            if (GetAttribute(tag, "color", value)) entry.color = ReadColor(value, true);
            if (GetAttribute(tag, "face", value)) entry.face = value;
        }
    } else if (StartsWith(name, "/font")) {
        // Entry 0 is never popped, so surplus closing tags have no effect.
        if (mFontDepth > 0) --mFontDepth;
    } else if (StartsWith(name, "outline")) {
        if (GetAttribute(tag, "color", value)) mOutlineColor = ReadColor(value, false);
        // Without a size the outline falls back to 2, whereas a missing colour keeps the previous
        // one.
        mOutlineSize =
            GetAttribute(tag, "size", value) ? static_cast<float>(ReadInt(value, 0, kMaxOutline)) : 2.0f;
    } else if (StartsWith(name, "/outline")) {
        mOutlineSize = 0.0f;
        mOutlineColor = TColor();
    } else if (StartsWith(name, "tab")) {
        // The position is reported times four: pos="10" gives 40, and the largest, 65536, gives
        // 262144.
        if (GetAttribute(tag, "pos", value)) *tabPos = ReadInt(value, 0, kMaxTabPos) * 4;
    }
    return true;
}

int TTextState::ReadChar(char const* text, size_t length, size_t pos, uint32_t* code, bool* escaped) {
    if (escaped) *escaped = false;
    *code = 0;
    if (!text || pos >= length) return 0;
    size_t start = pos;
    if (text[pos] == '\\') {
        if (escaped) *escaped = true;
        ++pos;
        if (pos >= length) return 1;  // a backslash at the very end shows nothing
    }
    unsigned char lead = static_cast<unsigned char>(text[pos]);
    // The lead byte alone decides the length. A continuation byte in this place, such as 0x80,
    // counts as a character of one byte.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    uint32_t value = extra == 3   ? (lead & 0x07u)
                     : extra == 2 ? (lead & 0x0Fu)
                     : extra == 1 ? (lead & 0x1Fu)
                                  : lead;
    ++pos;
    for (int i = 0; i < extra && pos < length; ++i, ++pos) {
        // Each further byte adds six bits: 0xC3 0xA9 starts as 3 and becomes 3 * 64 + 41 = 233. A
        // sequence cut off by the end of the text yields the bits read so far.
        value = (value << 6) | (static_cast<unsigned char>(text[pos]) & 0x3Fu);
    }
    *code = value;
    // The count includes the backslash, so an escaped '<' returns 2.
    return static_cast<int>(pos - start);
}
