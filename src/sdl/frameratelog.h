// The frame-rate log switched on by the environment variable "VELMORA_SHOWFPS": every 15
// frames, at most once a second, one line "fps: <rate>".
#pragma once

#include <cstdint>

class TFrameRateLog {
public:
    static constexpr int kRingSize = 15;
    static constexpr uint32_t kMinLogIntervalMs = 1000;

    // What the log is, written once when the environment switches it on: without it an idle
    // game, which draws nothing, would seem to have stopped logging.
    static constexpr char const* kExplanation =
        "VELMORA_SHOWFPS: \"fps:\" lines give the rate of drawn frames, about once a second; frames are "
        "drawn only while the picture changes, so a still screen logs nothing";

    // Reads the switch from the environment (and explains the log when it is on).
    TFrameRateLog();
    explicit TFrameRateLog(bool enabled) : mEnabled(enabled) {}

    // Records one frame drawn at now (milliseconds). True when a line is due; *fps then holds
    // the rate over the frames of the ring.
    bool Frame(uint32_t now, float* fps);
    // Frame, and the line to the log when one is due.
    void FrameAndLog(uint32_t now);
    bool Enabled() const { return mEnabled; }

private:
    bool mEnabled = false;
    uint32_t mRing[kRingSize] = {};
    int mIndex = 0;
    uint32_t mLastLine = 0;
};
