// The engine's one string type: UTF-8 bytes ended by a NUL, with a body shared between
// copies (plain reference count: a string and its copies belong to one thread).
#pragma once

#include <cstdarg>

class str {
public:
    enum : unsigned int { kIgnoreCase = 1, kReplaceAll = 2, kReverse = 4 };
    static constexpr unsigned int npos = 0xFFFFFFFFu;

    struct TStringData {
        char* buffer;
        unsigned int refCount;
        unsigned int capacity;

        explicit TStringData(int n);          // max(16, n) bytes, first byte NUL
        explicit TStringData(char const* s);  // exact copy, capacity length + 1
        ~TStringData();
        TStringData(TStringData const&) = delete;
        TStringData& operator=(TStringData const&) = delete;
    };

    str() : mData(nullptr) {}
    str(char const* s);
    str(char const* p, unsigned long n);
    str(str const& other);
    str(str&& other) noexcept : mData(other.mData) { other.mData = nullptr; }
    ~str() { RemoveRef(); }

    str& operator=(str const& other);
    str& operator=(str&& other) noexcept;
    str& operator=(char const* s);

    unsigned int length() const;
    bool empty() const { return !mData || mData->buffer[0] == '\0'; }
    char const* c_str() const;
    char operator[](unsigned int i) const;
    int to_int() const;
    float to_float() const;
    static unsigned int to_utf32(char const* p);
    static str from_utf32(unsigned int c);

    signed char compare(str const& other) const;
    bool operator<(str const& other) const { return compare(other) < 0; }
    bool operator==(str const& other) const { return compare(other) == 0; }
    bool operator!=(str const& other) const { return compare(other) != 0; }
    // The same answers as comparing with str(text), without making a body for the text (null
    // is the empty text): a state compared with a name every frame allocates nothing.
    bool operator==(char const* text) const;
    bool operator!=(char const* text) const { return !(*this == text); }

    unsigned int find(char c, unsigned int flags = 0, unsigned int start = 0) const;
    unsigned int find(str s, unsigned int flags = 0, unsigned int start = 0) const;
    str substr(unsigned int start, int count = -1) const;
    str operator+(char c) const;
    str operator+(str const& other) const;
    static str getFormatted(char const* format, ...) __attribute__((format(printf, 1, 2)));
    static str getFormattedV(char const* format, va_list args);

    void format(char const* format, ...) __attribute__((format(printf, 2, 3)));
    str& operator+=(str const& other);
    str& operator+=(char c);
    str& replace(str what, str with, unsigned int flags = kReplaceAll, unsigned int start = 0);
    unsigned int overlay(int pos, char const* bytes, unsigned int n, bool terminate);
    void erase(unsigned int start, int count = -1);
    void downcase();
    void _reserve(unsigned int n);

    // The capacity of the body (0 without one); for tests and diagnostics.
    unsigned int capacity() const { return mData ? mData->capacity : 0; }
    // True when this string and the other share one body.
    bool shares(str const& other) const { return mData && mData == other.mData; }

private:
    void RemoveRef();
    void MakePrivate();

    TStringData* mData;
};

inline str operator+(char const* a, str const& b) {
    return str(a) + b;
}
