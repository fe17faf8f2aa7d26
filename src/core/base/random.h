// The MT19937 Mersenne Twister generator (32-bit output) with double, float and range draws.
#pragma once

#include <cstdint>

class TRandom {
public:
    TRandom();
    void Seed(unsigned int s);
    void SeedArray(unsigned long* key, unsigned int n);
    uint32_t Rand32();
    double RandDouble();
    float RandFloat();
    int RandRange(int lo, int hi);

private:
    static constexpr int N = 624;
    static constexpr int M = 397;
    uint32_t mState[N];
    int mIndex = N + 1;
};
