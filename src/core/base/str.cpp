/*
 * Implements a byte string whose copies share one reference-counted block until one of them is
 * edited. A null mData is valid and reads as empty text. Methods that edit in place call
 * MakePrivate() first and, where the text may grow, then check the capacity and call _reserve().
 * The length is not stored but counted up to the first NUL, so each edit has to leave a
 * terminator, and a NUL inside the text ends it.
 */
#include "core/base/str.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

unsigned int TextLength(char const* s) {
    return s ? static_cast<unsigned int>(std::strlen(s)) : 0;
}

unsigned int Max16(unsigned long n) {
    // The minimum also makes a request for 0 bytes valid, since the constructor writes a
    // terminator at once.
    return n < 16 ? 16u : static_cast<unsigned int>(n);
}

bool SameByte(char a, char b, unsigned int flags) {
    if (flags & str::kIgnoreCase) {
        // toupper() is undefined for negative values other than EOF, so bytes above 0x7F go
        // through unsigned char.
        return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
    }
    return a == b;
}

}  // namespace

str::TStringData::TStringData(int n) : refCount(1), capacity(Max16(n < 0 ? 0 : n)) {
    buffer = static_cast<char*>(std::malloc(capacity));
    buffer[0] = '\0';
}

str::TStringData::TStringData(char const* s) : refCount(1) {
    if (!s) {
        capacity = 16;
        buffer = static_cast<char*>(std::malloc(capacity));
        buffer[0] = '\0';
        return;
    }
    // An exact fit, unlike the sized constructor: "abc" gets 4 bytes, so the next append has to
    // reallocate.
    capacity = TextLength(s) + 1;
    buffer = static_cast<char*>(std::malloc(capacity));
    std::memcpy(buffer, s, capacity);
}

str::TStringData::~TStringData() {
    std::free(buffer);
}

str::str(char const* s) : mData(new TStringData(s)) {}

// One byte more than n is requested for the terminator. With a null p the text is empty whatever n
// is, because a new block starts with a NUL.
str::str(char const* p, unsigned long n) : mData(new TStringData(static_cast<int>(n + 1))) {
    if (p && n) std::memcpy(mData->buffer, p, n);
    mData->buffer[n] = '\0';
}

str::str(str const& other) : mData(other.mData) {
    if (mData) ++mData->refCount;
}

str& str::operator=(str const& other) {
    if (this == &other) return *this;
    TStringData* incoming = other.mData;
    if (incoming) ++incoming->refCount;
    RemoveRef();
    mData = incoming;
    return *this;
}

str& str::operator=(str&& other) noexcept {
    if (this != &other) {
        RemoveRef();
        mData = other.mData;
        // The source gives up its reference without a change of count, and from here on reads as
        // empty.
        other.mData = nullptr;
    }
    return *this;
}

str& str::operator=(char const* s) {
    // Copied before the old block is released, because s may point into this string's own buffer.
    TStringData* fresh = new TStringData(s);
    RemoveRef();
    mData = fresh;
    return *this;
}

void str::RemoveRef() {
    if (!mData) return;
    if (--mData->refCount == 0) delete mData;
    mData = nullptr;
}

void str::MakePrivate() {
    if (mData && mData->refCount > 1) {
        // The copy fits the text exactly and drops spare capacity, so callers must compare
        // capacities after MakePrivate(), never before.
        TStringData* copy = new TStringData(mData->buffer);
        --mData->refCount;
        mData = copy;
    }
}

unsigned int str::length() const {
    return mData ? TextLength(mData->buffer) : 0;
}

char const* str::c_str() const {
    return mData ? mData->buffer : "";
}

char str::operator[](unsigned int i) const {
    // An index past the end reads as 0. Each call counts the length anew, which makes a loop over
    // a long text slow.
    return i < length() ? mData->buffer[i] : 0;
}

int str::to_int() const {
    return mData ? std::atoi(mData->buffer) : 0;
}

float str::to_float() const {
    return mData ? static_cast<float>(std::atof(mData->buffer)) : 0.0f;
}

unsigned int str::to_utf32(char const* p) {
    // The marker bits of the lead and following bytes are added in with the rest and taken off in
    // one subtraction. For C3 A9, (0xC3 << 6) + 0xA9 is 0x3169, and less 0x3080 that is 0xE9.
    static const unsigned int offsetsFromUTF8[4] = {0x0u, 0x3080u, 0xE2080u, 0x3C82080u};
    if (!p || !*p) return 0;
    unsigned char lead = static_cast<unsigned char>(*p);
    int extra;
    if (lead < 0x80) return lead;
    // A continuation byte in lead position gives 0, the same result as the end of the text.
    if (lead < 0xC0) return 0;
    if (lead < 0xE0)
        extra = 1;
    else if (lead < 0xF0)
        extra = 2;
    else
        extra = 3;
    unsigned int value = lead;
    for (int i = 1; i <= extra; ++i) {
        unsigned char b = static_cast<unsigned char>(p[i]);
        if (!(b & 0x80)) return 0;  // also stops at the NUL of a cut sequence
        value = (value << 6) + b;
    }
    return value - offsetsFromUTF8[extra];
}

str str::from_utf32(unsigned int c) {
    char bytes[4];
    unsigned int n;
    if (c < 0x80) {
        bytes[0] = static_cast<char>(c);
        n = 1;
    } else if (c < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | (c >> 6));
        bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
        n = 2;
    } else if (c < 0x10000) {
        // The byte order mark and these two noncharacters give empty text, as do values above
        // 0x10FFFF.
        if (c == 0xFFFE || c == 0xFFFF || c == 0xFEFF) return str();
        // 0x20AC, for example, becomes E2 82 AC.
        bytes[0] = static_cast<char>(0xE0 | (c >> 12));
        bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
        n = 3;
    } else if (c <= 0x10FFFF) {
        bytes[0] = static_cast<char>(0xF0 | (c >> 18));
        bytes[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes[3] = static_cast<char>(0x80 | (c & 0x3F));
        n = 4;
    } else {
        return str();
    }
    str result;
    result.mData = new TStringData(16);
    std::memcpy(result.mData->buffer, bytes, n);
    result.mData->buffer[n] = '\0';
    return result;
}

signed char str::compare(str const& other) const {
    if (mData == other.mData) return 0;
    // A null block equals an empty buffer, so a default string and "" compare as equal.
    if (!other.mData) return mData->buffer[0] ? 1 : 0;
    if (!mData) return other.mData->buffer[0] ? -1 : 0;
    int r = std::strcmp(mData->buffer, other.mData->buffer);
    // strcmp() may return any int, which could change its sign or become 0 when cut to a signed
    // char.
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool str::operator==(char const* text) const {
    return std::strcmp(mData ? mData->buffer : "", text ? text : "") == 0;
}

unsigned int str::find(char c, unsigned int flags, unsigned int start) const {
    unsigned int len = length();
    if (!mData || start >= len) return npos;
    char const* b = mData->buffer;
    if (flags & kReverse) {
        // In reverse, start counts back from the end: in "a.b.c" with start 2 the search begins at
        // index 2 and finds the dot at 1.
        for (int i = static_cast<int>(len - 1 - start); i >= 0; --i) {
            if (SameByte(b[i], c, flags)) return static_cast<unsigned int>(i);
        }
        return npos;
    }
    for (unsigned int i = start; i < len; ++i) {
        if (SameByte(b[i], c, flags)) return i;
    }
    return npos;
}

unsigned int str::find(str s, unsigned int flags, unsigned int start) const {
    unsigned int len = length();
    if (!mData || start >= len) return npos;
    unsigned int slen = s.length();
    char const* b = mData->buffer;
    char const* p = s.c_str();
    auto matchesAt = [&](unsigned int pos) {
        for (unsigned int k = 0; k < slen; ++k) {
            if (!SameByte(b[pos + k], p[k], flags)) return false;
        }
        return true;
    };
    if (flags & kReverse) {
        // The last place where s fits, moved back by start. It is negative when s is too long, and
        // equals len only for an empty s with start 0, which is reported as not found.
        long first = static_cast<long>(len) - static_cast<long>(slen) - static_cast<long>(start);
        if (first < 0 || first >= static_cast<long>(len)) return npos;
        for (long i = first; i >= 0; --i) {
            if (matchesAt(static_cast<unsigned int>(i))) return static_cast<unsigned int>(i);
        }
        return npos;
    }
    // Without this test the unsigned len - slen below would wrap to a huge limit. An empty s
    // matches at start.
    if (slen > len) return npos;
    for (unsigned int i = start; i <= len - slen; ++i) {
        if (matchesAt(i)) return i;
    }
    return npos;
}

str str::substr(unsigned int start, int count) const {
    unsigned int len = length();
    // A count of -1 means up to the end. The value is one too large and is cut to what is
    // available: "abcde" from 2 gives 4, cut to 3, hence "cde". The next line handles a start past
    // the end, where the subtraction wraps.
    unsigned long n =
        count == -1 ? static_cast<unsigned long>(len) - start + 1 : static_cast<unsigned int>(count);
    if (count == -1 && start > len) n = 0;
    str result;
    result.mData = new TStringData(static_cast<int>(n + 1 > 0x7FFFFFFF ? 16 : n + 1));
    if (!mData || start >= len || count == 0) return result;
    unsigned long avail = len - start;
    if (n > avail) n = avail;
    std::memcpy(result.mData->buffer, mData->buffer + start, n);
    result.mData->buffer[n] = '\0';
    return result;
}

str str::operator+(char c) const {
    unsigned int len = length();
    str result;
    result.mData = new TStringData(static_cast<int>(len + 2));
    if (len) std::memcpy(result.mData->buffer, mData->buffer, len);
    result.mData->buffer[len] = c;
    result.mData->buffer[len + 1] = '\0';
    return result;
}

str str::operator+(str const& other) const {
    unsigned int len = length();
    unsigned int olen = other.length();
    str result;
    result.mData = new TStringData(static_cast<int>(len + olen + 1));
    if (len) std::memcpy(result.mData->buffer, mData->buffer, len);
    if (olen) std::memcpy(result.mData->buffer + len, other.mData->buffer, olen);
    result.mData->buffer[len + olen] = '\0';
    return result;
}

str str::getFormatted(char const* format, ...) {
    va_list args;
    va_start(args, format);
    str result = getFormattedV(format, args);
    va_end(args);
    return result;
}

str str::getFormattedV(char const* format, va_list args) {
    char local[4096];
    va_list again;
    va_copy(again, args);  // a second pass needs an unused copy of the arguments
    int n = std::vsnprintf(local, sizeof local, format ? format : "", args);
    if (n < 0) {
        va_end(again);
        return str("");
    }
    // n leaves out the terminator, so a text of exactly 4096 bytes was already cut and needs the
    // second pass into a larger block.
    if (n >= static_cast<int>(sizeof local)) {
        str big;
        big._reserve(static_cast<unsigned int>(n) + 1);
        std::vsnprintf(big.mData->buffer, big.mData->capacity, format, again);
        va_end(again);
        return big;
    }
    va_end(again);
    return str(local);
}

void str::format(char const* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    // Built completely before the assignment, so the arguments may point into this string's own
    // buffer.
    str formatted = getFormattedV(fmt, args);
    va_end(args);
    *this = formatted;
}

str& str::operator+=(str const& other) {
    str keep(other);  // other may be this string itself
    MakePrivate();
    unsigned int len = length();
    unsigned int olen = keep.length();
    unsigned int needed = len + olen + 1;
    // Grows only to what is needed now, so a run of appends may reallocate each time; overlay()
    // doubles instead.
    if (!mData || needed > mData->capacity) _reserve(needed);
    if (olen) std::memcpy(mData->buffer + len, keep.c_str(), olen);
    mData->buffer[len + olen] = '\0';
    return *this;
}

str& str::operator+=(char c) {
    char one[2] = {c, '\0'};
    return *this += str(one);
}

str& str::replace(str what, str with, unsigned int flags, unsigned int start) {
    // what and with hold their own references, so even when they share this string's block the
    // edits below go to a separate copy.
    MakePrivate();
    unsigned int wlen = what.length();
    if (!mData) {
        if (wlen != 0) return *this;
        mData = new TStringData(16);
    }
    if (wlen == 0) return *this;  // an empty pattern would match everywhere forever
    unsigned int withLen = with.length();
    for (;;) {
        // The search always runs forward, since start only moves right; kReverse is masked out.
        unsigned int p = find(what, flags & ~kReverse, start);
        if (p == npos) break;
        // Continuing after the inserted text keeps replacing "a" with "aa" from matching its own
        // output forever.
        start = p + withLen;
        unsigned int len = length();
        if (withLen > wlen) {
            unsigned int needed = len + (withLen - wlen) + 1;
            if (mData->capacity < needed) _reserve(needed);
        }
        if (withLen != wlen) {
            // Shifts the tail together with its terminator: for "/" in "a/b" that is 3 - 1 - 1 + 1
            // = 2 bytes.
            std::memmove(mData->buffer + p + withLen, mData->buffer + p + wlen, len - p - wlen + 1);
        }
        std::memcpy(mData->buffer + p, with.c_str(), withLen);
        if (!(flags & kReplaceAll)) break;
    }
    return *this;
}

// Writes n bytes at pos, or at the end for -1, and returns the position after them, which can
// serve as pos for the next call. Without terminate the byte that follows is left alone, so text
// can be overwritten in the middle.
unsigned int str::overlay(int pos, char const* bytes, unsigned int n, bool terminate) {
    MakePrivate();
    unsigned int at = pos == -1 ? length() : static_cast<unsigned int>(pos);
    unsigned int needed = at + n + 1;
    if (!mData) {
        _reserve(needed);
    } else if (mData->capacity < needed) {
        // Doubling keeps repeated appends cheap: from 16 bytes, a need of 40 leads to 64.
        unsigned int cap = mData->capacity;
        while (cap < needed) cap *= 2;
        _reserve(cap);
    }
    if (n) std::memcpy(mData->buffer + at, bytes, n);
    if (terminate) mData->buffer[at + n] = '\0';
    return at + n;
}

void str::erase(unsigned int start, int count) {
    unsigned int len = length();
    if (!mData || start >= len) return;
    MakePrivate();
    unsigned int n = count == -1 ? len - start : static_cast<unsigned int>(count);
    // A count that reaches the end just cuts the text here; the length computed for the move below
    // would otherwise wrap.
    if (n >= len - start) {
        mData->buffer[start] = '\0';
        return;
    }
    // Includes the terminator: erasing 2 at 1 from "abcdef" moves the 4 bytes of "def" and its
    // NUL, leaving "adef".
    std::memmove(mData->buffer + start, mData->buffer + start + n, len - start - n + 1);
}

void str::downcase() {
    if (!mData) return;
    MakePrivate();
    for (char* p = mData->buffer; *p; ++p) {
        *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    }
}

// Moves the text to a new block of at least n bytes, or makes an empty one when there was none.
// Only this string's reference to the old block is dropped, so other holders keep it.
void str::_reserve(unsigned int n) {
    TStringData* fresh = new TStringData(static_cast<int>(n));
    if (mData) {
        std::memcpy(fresh->buffer, mData->buffer,
                    mData->capacity < fresh->capacity ? mData->capacity : fresh->capacity);
        // Ends the text when the new block is smaller than the old one and the copy was cut.
        fresh->buffer[fresh->capacity - 1] = '\0';
    }
    RemoveRef();
    mData = fresh;
}
