#include "core/render/frametimering.h"

bool TFrameTimeRing::Add(uint32_t now) {
    mTimes[mIndex] = now;
    mIndex = (mIndex + 1) % kSize;
    if (mIndex != 0) return false;
    uint32_t const span = now - mTimes[0];
    // Fifteen frames within one millisecond (a stopped or coarse clock) give no rate:
    // the last one measured stays.
    if (span != 0) mRate = 15000.0f / static_cast<float>(span);
    return true;
}
