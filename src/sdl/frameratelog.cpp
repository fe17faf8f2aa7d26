/*
 * Frame stores drawing times in a ring and works out a rate only when the ring has just filled, so
 * slot 0 is then the oldest time.
 */
#include "sdl/frameratelog.h"

#include <cstdlib>

#include "core/base/debug.h"

TFrameRateLog::TFrameRateLog() : mEnabled(std::getenv("VELMORA_SHOWFPS") != nullptr) {
    if (mEnabled) WriteDbg("%s", kExplanation);
}

bool TFrameRateLog::Frame(uint32_t now, float* fps) {
    if (!mEnabled) return false;
    mRing[mIndex] = now;
    mIndex = (mIndex + 1) % kRingSize;
    if (mIndex != 0 || now - mLastLine <= kMinLogIntervalMs) return false;
    // The ring spans kRingSize frames, that is kRingSize - 1 intervals between them.
    uint32_t span = now - mRing[0];
    // Avoids dividing by zero; otherwise 14 intervals in 700 ms give 20 frames a second.
    if (span == 0) return false;
    mLastLine = now;
    *fps = static_cast<float>((kRingSize - 1) * 1000.0 / span);
    return true;
}

void TFrameRateLog::FrameAndLog(uint32_t now) {
    float fps = 0.0f;
    if (Frame(now, &fps)) WriteDbg("fps: %f", static_cast<double>(fps));
}
