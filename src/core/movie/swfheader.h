// The header of a Flash movie file: signature, version, stage size, frame rate and frame
// count. Compressed movies ("CWS") carry everything after the first eight bytes as a zlib
// stream; only the few bytes of the header are inflated for the fields. A file read whole is
// also checked against its header's length: a movie cut short, or one whose length field
// lies, is refused as the player could not play it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/base/str.h"

class TSwfHeader {
public:
    // Reads the header from the first bytes of a movie; false (with a log line naming the
    // movie) for a file that is not a Flash movie or ends inside its header.
    bool Parse(unsigned char const* bytes, size_t size, char const* name);
    // After Parse on the whole file: whether it holds as many bytes as the header's length
    // gives (a compressed movie once inflated); false, with a log line naming the movie, when
    // it holds fewer. Bytes past that length are ignored, as players do.
    bool HoldsItsLength(unsigned char const* bytes, size_t size, char const* name) const;
    // Reads a whole movie file through the logical file layer: Parse, then HoldsItsLength.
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
