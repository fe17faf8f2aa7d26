// An Ogg Vorbis sound decoded by libvorbisfile, either from the open file while it plays or
// from a copy of the compressed file in memory.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <cstdint>

#include "core/sound/sounddatasource.h"

class TFile;

// Decoder callbacks over a TFile handle (the logical file layer).
size_t qz_read_func(void* ptr, size_t size, size_t count, void* file);
int qz_seek_func(void* file, ogg_int64_t offset, int whence);
int qz_close_func(void* file);
long qz_tell_func(void* file);

class TOggDataSource : public TSoundDataSource {
public:
    TOggDataSource() = default;
    ~TOggDataSource() override;

    // Registers the Ogg builder for "ogg" with the data source factory (once, at start-up).
    static void Register();

    // Opens name (or name + ".ogg"): streamed from the file, or from its bytes read into memory.
    virtual bool InitFromFile(str name, bool stream);

    unsigned int Read(void* buffer, unsigned int position, unsigned int length) override;
    uint64_t GetRawLength() override { return mRawLength; }
    int GetBitRate() override { return mRate; }
    int GetChannels() override { return mChannels; }
    double GetSeconds() override { return mSeconds; }

private:
    int mRate = 0;
    int mChannels = 0;
    double mSeconds = 0;
    uint64_t mRawLength = 0;
    OggVorbis_File* mDecoder = nullptr;
    uint32_t mDecoderPosition = 0;
    bool mFailed = false;  // a decode error ended the sound; later reads deliver nothing
};
