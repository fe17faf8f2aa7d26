// The header of a Flash movie file: signature, version, stage size, frame rate and frame
// count. Compressed movies ("CWS") carry everything after the first eight bytes as a zlib
// stream; only the few bytes of the header are inflated.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/base/str.h"

class TSwfHeader {
public:
    // The bytes read from the start of a movie file: enough for the header of any movie.
    static constexpr size_t kProbeSize = 4096;

    // Reads the header from the first bytes of a movie; false (with a log line naming the
    // movie) for a file that is not a Flash movie or ends inside its header.
    bool Parse(unsigned char const* bytes, size_t size, char const* name);
    // Reads the header of a movie file through the logical file layer.
    bool ReadFile(str name);

    bool IsCompressed() const { return mCompressed; }
    int GetVersion() const { return mVersion; }
    uint32_t GetFileLength() const { return mFileLength; }
    // The stage in pixels (the header stores twentieths of a pixel).
    int GetStageWidth() const { return mStageWidth; }
    int GetStageHeight() const { return mStageHeight; }
    // Frames per second as the movie declares it (8.8 fixed point).
    float GetFrameRate() const { return mFrameRate; }
    int GetFrameCount() const { return mFrameCount; }

private:
    bool mCompressed = false;
    int mVersion = 0;
    uint32_t mFileLength = 0;
    int mStageWidth = 0;
    int mStageHeight = 0;
    float mFrameRate = 0.0f;
    int mFrameCount = 0;
};
