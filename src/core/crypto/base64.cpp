/*
 * Both directions work through a 24-bit group: three bytes split into four 6-bit characters, or
 * four characters joined back into three bytes. Neither checks the output size, so the caller must
 * size the buffer with the matching GetLength function. The decoder needs that full size even when
 * padding makes its result shorter.
 */
#include "core/crypto/base64.h"

namespace {
char const kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// "=" also ends up as 0 here, so padding adds only zero bits to a group.
unsigned int DecodeChar(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return 0;
}
}  // namespace

// Rounds up to whole groups: 4 bytes give 4 * (6 / 3) = 8 characters.
unsigned long Base64EncodeGetLength(unsigned long n) {
    return 4 * ((n + 2) / 3);
}

unsigned long Base64Encode(void* output, void const* input, unsigned long n) {
    auto const* in = static_cast<unsigned char const*>(input);
    auto* out = static_cast<char*>(output);
    unsigned long written = 0;
    for (unsigned long i = 0; i < n; i += 3) {
        unsigned long left = n - i;
        // A lone last byte 0x4D makes the group 0x4D0000, whose top indices are 19 and 16: "TQ==".
        unsigned int group = static_cast<unsigned int>(in[i]) << 16;
        if (left > 1) group |= static_cast<unsigned int>(in[i + 1]) << 8;
        if (left > 2) group |= in[i + 2];
        out[written++] = kAlphabet[(group >> 18) & 63];
        out[written++] = kAlphabet[(group >> 12) & 63];
        out[written++] = left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        out[written++] = left > 2 ? kAlphabet[group & 63] : '=';
    }
    return written;
}

unsigned long Base64DecodeGetLength(unsigned long n) {
    return 3 * ((n + 3) / 4);
}

unsigned long Base64Decode(void* output, void const* input, unsigned long n) {
    auto const* in = static_cast<unsigned char const*>(input);
    auto* out = static_cast<unsigned char*>(output);
    unsigned long produced = 0;
    for (unsigned long i = 0; i < n; i += 4) {
        unsigned char c[4];
        for (unsigned long k = 0; k < 4; ++k) c[k] = i + k < n ? in[i + k] : '=';
        unsigned int group = 0;
        for (unsigned char ch : c) group = (group << 6) | DecodeChar(ch);
        // All three bytes are written before the padding is counted; the next group then starts
        // over the dropped ones.
        out[produced] = static_cast<unsigned char>(group >> 16);
        out[produced + 1] = static_cast<unsigned char>(group >> 8);
        out[produced + 2] = static_cast<unsigned char>(group);
        produced += 3;
        if (c[3] == '=') {
            --produced;
            if (c[2] == '=') --produced;
        }
    }
    return produced;
}
