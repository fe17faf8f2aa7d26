/*
 * A layer over nettle's Blowfish: the key schedule sits in one context, the block methods run over
 * it in place, and the string methods add or strip the padding around them. Init must come before
 * any of these, as the constructor only zeroes the context. The caller frees the returned buffers
 * with delete[].
 */
#include "core/crypto/blowfish.h"

#include <nettle/blowfish.h>

#include <cstring>

TBlowfish::TBlowfish() : mContext(new blowfish_ctx) {
    std::memset(mContext, 0, sizeof(*mContext));
}

TBlowfish::~TBlowfish() {
    delete mContext;
}

void TBlowfish::Init(unsigned char const* key, int length) {
    // An empty key schedules like the single byte 0 (the P-array is XORed with zeros).
    static unsigned char const kZero = 0;
    // A negative length must stop here, or the cast to size_t would make it huge.
    if (!key || length <= 0) {
        key = &kZero;
        length = 1;
    }
    // nettle reports weak keys (repeated S-box entries) but schedules them all the same.
    blowfish_set_key(mContext, static_cast<size_t>(length), key);
}

// The mask leaves a partial last block untouched: of 20 bytes, 16 are encrypted.
void TBlowfish::EncryptBlocks(unsigned char* data, unsigned int n) const {
    blowfish_encrypt(mContext, n & ~7u, data, data);
}

void TBlowfish::DecryptBlocks(unsigned char* data, unsigned int n) const {
    blowfish_decrypt(mContext, n & ~7u, data, data);
}

char* TBlowfish::EncryptString(char const* input, int n, int* outLength) {
    if (n < 0) n = 0;
    // Never 0: 5 bytes get 3 more, but 8 bytes get a whole block of 8.
    int pad = 8 - (n % 8);
    int total = n + pad;
    auto* out = new char[total];
    if (n > 0) std::memcpy(out, input, static_cast<size_t>(n));
    std::memset(out + n, pad, static_cast<size_t>(pad));
    EncryptBlocks(reinterpret_cast<unsigned char*>(out), static_cast<unsigned int>(total));
    if (outLength) *outLength = total;
    return out;
}

char* TBlowfish::DecryptString(char const* input, int n, int* outLength) {
    if (n < 0) n = 0;
    int rounded = (n + 7) & ~7;
    // The trailing () zeroes the buffer, which fills up an incomplete last block.
    auto* work = new char[rounded > 0 ? rounded : 1]();
    if (n > 0) std::memcpy(work, input, static_cast<size_t>(n));
    DecryptBlocks(reinterpret_cast<unsigned char*>(work), static_cast<unsigned int>(rounded));
    int plain = 0;
    if (n > 0) {
        // With n = 8, a last byte of 3 leaves 5 bytes; 0xFE reads as -2, giving 10, which is over
        // n and so becomes 0.
        int v = static_cast<signed char>(work[n - 1]);
        plain = n - v;
        if (plain < 0 || plain > n) plain = 0;
    }
    auto* out = new char[plain > 0 ? plain : 1];
    if (plain > 0) std::memcpy(out, work, static_cast<size_t>(plain));
    delete[] work;
    if (outLength) *outLength = plain;
    return out;
}
