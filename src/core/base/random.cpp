/*
 * Implements MT19937: seeding fills the 624-word state, Rand32() renews the whole state once it is
 * used up and tempers one word per call, and the other draws build on it. Equal seeds repeat a
 * sequence only if the same draws are made in the same order, since RandDouble() and RandRange()
 * use two words and RandFloat() one.
 */
#include "core/base/random.h"

#include <cstring>

TRandom::TRandom() {
    // A generator that is never re-seeded gives the same sequence on every run.
    unsigned long key[4] = {0xD4C4CF4Bul, 0x3E2019A7ul, 0xE6489797ul, 0x5746FCB5ul};
    SeedArray(key, 4);
}

void TRandom::Seed(unsigned int s) {
    mState[0] = s;
    for (int i = 1; i < N; ++i) {
        mState[i] = 1812433253u * (mState[i - 1] ^ (mState[i - 1] >> 30)) + static_cast<uint32_t>(i);
    }
    // Marks the state as used up, so the next Rand32() renews it before returning a word.
    mIndex = N;
}

void TRandom::SeedArray(unsigned long* key, unsigned int n) {
    Seed(19650218u);
    if (n == 0) return;
    int i = 1;
    unsigned int j = 0;
    // Runs for the longer of state and key, so every key word is mixed in.
    for (int k = (N > static_cast<int>(n) ? N : static_cast<int>(n)); k; --k) {
        mState[i] = (mState[i] ^ ((mState[i - 1] ^ (mState[i - 1] >> 30)) * 1664525u)) +
                    static_cast<uint32_t>(key[j]) + j;
        ++i;
        ++j;
        if (i >= N) {
            mState[0] = mState[N - 1];
            i = 1;
        }
        if (j >= n) j = 0;
    }
    for (int k = N - 1; k; --k) {
        mState[i] =
            (mState[i] ^ ((mState[i - 1] ^ (mState[i - 1] >> 30)) * 1566083941u)) - static_cast<uint32_t>(i);
        ++i;
        if (i >= N) {
            mState[0] = mState[N - 1];
            i = 1;
        }
    }
    // A nonzero word guarantees that the state is not all zero, from which only zeros would
    // follow.
    mState[0] = 0x80000000u;
}

uint32_t TRandom::Rand32() {
    if (mIndex >= N) {
        for (int k = 0; k < N; ++k) {
            uint32_t y = (mState[k] & 0x80000000u) | (mState[(k + 1) % N] & 0x7FFFFFFFu);
            mState[k] = mState[(k + M) % N] ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
        }
        mIndex = 0;
    }
    uint32_t y = mState[mIndex++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

double TRandom::RandDouble() {
    // 27 and 26 bits join into 53, the precision of a double, giving a result from 0 to just below
    // 1.
    uint32_t a = Rand32() >> 5;
    uint32_t b = Rand32() >> 6;
    return (a * 67108864.0 + b) / 9007199254740992.0;
}

float TRandom::RandFloat() {
    // A factor just below 2^-32, so even the largest draw rounds to a float below 1.
    static const uint64_t bits = 0x3DEFFFFFF0000008ull;
    double scale;
    std::memcpy(&scale, &bits, sizeof scale);
    return static_cast<float>(Rand32() * scale);
}

int TRandom::RandRange(int lo, int hi) {
    double r = RandDouble();
    // In 64 bits so that a range as wide as the whole int type cannot overflow.
    int64_t offset = static_cast<int64_t>((static_cast<double>(hi) - lo + 1.0) * r);
    return static_cast<int>(static_cast<int64_t>(lo) + offset);
}
