// The decoder behind one sound: interleaved signed 16-bit little-endian PCM addressed by byte
// position. One source serves every stream that plays the sound, so each source guards its
// decoder with a lock of its own (taken after the sound lock, never before it).
#pragma once

#include <cstdint>

#include "core/sound/mutex.h"

class TSoundDataSource {
public:
    TSoundDataSource() = default;
    virtual ~TSoundDataSource() = default;
    TSoundDataSource(TSoundDataSource const&) = delete;
    TSoundDataSource& operator=(TSoundDataSource const&) = delete;

    // Copies up to length bytes of PCM starting at byte position; returns the count (0 at the end).
    virtual unsigned int Read(void* buffer, unsigned int position, unsigned int length) = 0;
    virtual uint64_t GetRawLength() = 0;
    virtual int GetBitRate() = 0;  // samples per second per channel
    virtual int GetChannels() = 0;
    virtual double GetSeconds() = 0;

protected:
    TMutex mDecoderLock;
};
