// The times of the last 15 frames and the frame rate measured over them.
#pragma once

#include <cstdint>

class TFrameTimeRing {
public:
    static constexpr uint32_t kSize = 15;

    // Stores a frame time (milliseconds) and advances. Returns true when the ring has just
    // wrapped, which is when the rate is measured again: 15000 / (now - oldest time).
    bool Add(uint32_t now);

    float GetRate() const { return mRate; }
    uint32_t GetIndex() const { return mIndex; }
    uint32_t GetTime(uint32_t slot) const { return mTimes[slot % kSize]; }

private:
    uint32_t mIndex = 0;
    float mRate = 0.0f;
    uint32_t mTimes[kSize] = {};
};
