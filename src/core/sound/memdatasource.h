// A sound decoded whole into memory: playing it costs a copy.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/sound/sounddatasource.h"

class TMemDataSource : public TSoundDataSource {
public:
    // Decodes the whole of the given source (which is not kept).
    explicit TMemDataSource(boost::shared_ptr<TSoundDataSource> source);
    ~TMemDataSource() override;

    unsigned int Read(void* buffer, unsigned int position, unsigned int length) override;
    uint64_t GetRawLength() override { return mSize; }
    int GetBitRate() override { return mRate; }
    int GetChannels() override { return mChannels; }
    double GetSeconds() override { return mSeconds; }

private:
    unsigned char* mData = nullptr;
    unsigned int mSize = 0;
    int mChannels = 0;
    int mRate = 0;
    double mSeconds = 0;
};
