#include "core/sound/memdatasource.h"

#include <cstring>
#include <limits>

#include "core/base/debug.h"

TMemDataSource::TMemDataSource(boost::shared_ptr<TSoundDataSource> source) {
    if (!source) return;
    mChannels = source->GetChannels();
    mRate = source->GetBitRate();
    mSeconds = source->GetSeconds();
    uint64_t raw = source->GetRawLength();
    if (raw > std::numeric_limits<unsigned int>::max()) {
        WriteDbg("Sound too long to keep uncompressed (%llu bytes): cut to 4 GB",
                 static_cast<unsigned long long>(raw));
        raw = std::numeric_limits<unsigned int>::max() & ~3u;
    }
    unsigned int size = static_cast<unsigned int>(raw);
    mData = new unsigned char[size > 0 ? size : 1]();
    // The source takes its own decoder lock; no other lock is held while the file decodes.
    unsigned int got = source->Read(mData, 0, size);
    if (got < size) {
        // A damaged file ends where its decoding ended, not in a stretch of silence.
        WriteDbg("Sound decoded to %u of %u bytes", got, size);
    }
    mSize = got;
}

TMemDataSource::~TMemDataSource() {
    delete[] mData;
}

unsigned int TMemDataSource::Read(void* buffer, unsigned int position, unsigned int length) {
    TMutexLock hold(mDecoderLock);
    if (position >= mSize) return 0;
    unsigned int n = length;
    if (n > mSize - position) n = mSize - position;
    std::memcpy(buffer, mData + position, n);
    return n;
}
