/*
 * Feeds the tokenizer from a file through a sliding buffer: mPos advances towards mEnd, and
 * DoGetChar calls Refill when they meet.
 */
#include "core/xml/getcharfile.h"

#include <cstring>

TGetCharFile::TGetCharFile(char const* name)
    : mName(name), mBuffer(new unsigned char[kPushback + kBufferSize]) {
    if (name) mFile = qz_open(name, kFileRead);
}

TGetCharFile::~TGetCharFile() {
    qz_close(mFile);
}

int TGetCharFile::Refill() {
    if (!mFile || mEnded) return -1;
    // On the first call mEnd is 0 and nothing is kept. With mEnd at 65536, bytes 65520 to 65535
    // move to offsets 0 to 15 and reading goes on at 16.
    unsigned long const keep = mEnd < kPushback ? mEnd : kPushback;
    std::memmove(mBuffer.get(), mBuffer.get() + mEnd - keep, keep);
    unsigned long const got = qz_read(mFile, mBuffer.get() + keep, kBufferSize);
    mPos = keep;
    mEnd = keep + got;
    mEnded = got == 0;
    return mPos < mEnd ? mBuffer[mPos++] : -1;
}

int TGetCharFile::UngetChar(int c) {
    if (!mFile || mPos == 0) return -1;
    --mPos;
    return c;
}

void TGetCharFile::Rewind() {
    qz_seek(mFile, 0, kSeekFromStart);
    mPos = mEnd = 0;
    mEnded = false;
}

void TGetCharFile::ReOpenAsBinary() {
    qz_close(mFile);
    mFile = qz_open(mName.c_str(), kFileRead);
    mPos = mEnd = 0;
    mEnded = false;
}
