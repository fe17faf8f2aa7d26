/*
 * Parses a file of little-endian numbers and length-prefixed strings from front to back: the ANIM,
 * IMGN and FRMS blocks, then perhaps SCRP. Read() drives the small readers, each of which advances
 * the file and returns false on failure, so an error anywhere ends the whole read with its reason
 * kept. Everything is gathered in a local record and handed to the caller only after the last
 * block. The version decides which optional fields are expected, so the steps must stay in file
 * order.
 */
#include "core/anim/anmreader.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "core/io/file.h"

namespace {

// The smallest a frame and an anchor can be on file: their numbers and empty names.
long MinFrameSize(int32_t version) {
    // Six ints, an alpha from version 2 on, six transform floats, the name's length and the anchor
    // count: 56 bytes in version 1, 60 in version 2.
    return 6 * 4 + (version >= 2 ? 4 : 0) + 6 * 4 + 4 + 4;
}
long const kMinAnchorSize = 2 * 4 + 4;

uint32_t LittleEndian(unsigned char const* b) {
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

// A rectangle whose numbers are negative or whose far edge passes the range of an int.
bool BadRectangle(int x, int y, int w, int h) {
    // The sums are made in 64 bits because x + w could itself overflow an int: x = 2147483647
    // passes with w = 0 and is refused with w = 1.
    long long const max = std::numeric_limits<int>::max();
    return x < 0 || y < 0 || w < 0 || h < 0 || static_cast<long long>(x) + w > max ||
           static_cast<long long>(y) + h > max;
}

}  // namespace

TAnmReader::TAnmReader(TFile* file) : mFile(file) {}

bool TAnmReader::Fail(char const* reason) {
    // The first reason stays; a later failure does not replace it.
    if (mError.empty()) mError = reason;
    return false;
}

long TAnmReader::Remaining() {
    long const size = static_cast<long>(mFile->Size());
    long const at = mFile->Tell();
    // A position at or past the end counts as 0 bytes left, so the callers' limits are never
    // negative.
    return size > at ? size - at : 0;
}

bool TAnmReader::ReadInt(int32_t* value) {
    unsigned char bytes[4];
    if (mFile->Read(bytes, 4) != 4) return Fail("the file ends early");
    *value = static_cast<int32_t>(LittleEndian(bytes));
    return true;
}

bool TAnmReader::ReadFloat(float* value) {
    unsigned char bytes[4];
    if (mFile->Read(bytes, 4) != 4) return Fail("the file ends early");
    uint32_t const bits = LittleEndian(bytes);
    // The bits are copied rather than read through a cast pointer, which the aliasing rules
    // forbid. NaN and infinity are refused just below.
    std::memcpy(value, &bits, sizeof bits);
    if (!std::isfinite(*value)) return Fail("a number is not finite");
    return true;
}

bool TAnmReader::ReadString(str* value) {
    int32_t length = 0;
    if (!ReadInt(&length)) return false;
    // A zero or negative length means an empty string, and nothing beyond the four length bytes is
    // consumed.
    if (length <= 0) {
        *value = str();
        return true;
    }
    // Tested before the buffer is made, so a corrupt length cannot ask for gigabytes.
    if (length > Remaining()) return Fail("a string runs past the end of the file");
    std::vector<char> bytes(static_cast<size_t>(length));
    if (mFile->Read(bytes.data(), static_cast<unsigned long>(length)) != static_cast<unsigned long>(length))
        return Fail("the file ends early");
    *value = str(bytes.data(), static_cast<unsigned int>(length));
    return true;
}

// Compares exactly four bytes, so the tag passed in must have at least four characters.
bool TAnmReader::ReadTag(char const* tag) {
    char bytes[4];
    if (mFile->Read(bytes, 4) == 4 && std::memcmp(bytes, tag, 4) == 0) return true;
    return Fail(str::getFormatted("the block \"%s\" is missing", tag).c_str());
}

bool TAnmReader::Skip(long bytes) {
    // The limit is tested here because the result of Seek() is not looked at.
    if (bytes > Remaining()) return Fail("the file ends early");
    mFile->Seek(bytes, kSeekFromCurrent);
    return true;
}

bool TAnmReader::Read(TAnimatedTextureData* anim) {
    TAnimatedTextureData read;
    int32_t version = 0;
    if (!ReadTag("ANIM") || !Skip(4) || !ReadInt(&version)) return false;
    if (!ReadString(&read.mName) || !ReadString(&read.mSource)) return false;
    int32_t numbers[4];
    if (!ReadTag("IMGN")) return false;
    for (int32_t& n : numbers)
        if (!ReadInt(&n)) return false;
    read.mRegX = numbers[0];
    read.mRegY = numbers[1];
    read.mWidth = numbers[2];
    read.mHeight = numbers[3];
    // Only version 1 has these 16 bytes; left in place they would be taken for the image name's
    // length.
    if (version == 1 && !Skip(16)) return false;
    if (!ReadString(&read.mImage) || !ReadString(&read.mMask)) return false;

    int32_t count = 0;
    if (!ReadTag("FRMS") || !ReadInt(&count)) return false;
    // Dividing the bytes left by the smallest frame avoids a product that could overflow. With 600
    // bytes left in version 2, at most 10 frames are accepted, which also bounds the resize below.
    if (count > 0 && count > Remaining() / MinFrameSize(version))
        return Fail("the frame count runs past the end");
    read.mFrameCount = count > 0 ? count : 0;
    read.mFrames.resize(static_cast<size_t>(read.mFrameCount));
    for (TAnimationFrame& frame : read.mFrames) {
        int32_t f[6];
        for (int32_t& n : f)
            if (!ReadInt(&n)) return false;
        frame.mRegX = f[0];
        frame.mRegY = f[1];
        frame.mX = f[2];
        frame.mY = f[3];
        frame.mWidth = f[4];
        frame.mHeight = f[5];
        if (BadRectangle(frame.mX, frame.mY, frame.mWidth, frame.mHeight))
            return Fail("a frame rectangle is negative or too large");
        if (version >= 2 && !ReadFloat(&frame.mAlpha)) return false;
        for (float& v : frame.mXform)
            if (!ReadFloat(&v)) return false;
        if (!ReadString(&frame.mName)) return false;
        int32_t anchors = 0;
        if (!ReadInt(&anchors)) return false;
        // The same test for anchors, whose least size is 12 bytes: 120 bytes left allow at most
        // 10.
        if (anchors > 0 && anchors > Remaining() / kMinAnchorSize)
            return Fail("an anchor count runs past the end");
        frame.mAnchorCount = anchors > 0 ? anchors : 0;
        frame.mAnchors.resize(static_cast<size_t>(frame.mAnchorCount));
        for (TAnimationAnchor& anchor : frame.mAnchors) {
            int32_t x = 0, y = 0;
            if (!ReadInt(&x) || !ReadInt(&y) || !ReadString(&anchor.mName)) return false;
            anchor.mX = x;
            anchor.mY = y;
        }
        if (frame.mWidth > read.mMaxWidth) read.mMaxWidth = frame.mWidth;
        if (frame.mHeight > read.mMaxHeight) read.mMaxHeight = frame.mHeight;
    }

    // An optional script block; anything else after the frames is not read.
    char tag[4];
    // Fewer than four bytes or another tag still ends in success, with mHadScript left as it was
    // and the script text empty.
    if (Remaining() >= 4 && mFile->Read(tag, 4) == 4 && std::memcmp(tag, "SCRP", 4) == 0) {
        if (!ReadString(&read.mScriptText)) return false;
        mHadScript = true;
    }

    // Only the fields the file holds change.
    anim->mName = read.mName;
    anim->mSource = read.mSource;
    anim->mRegX = read.mRegX;
    anim->mRegY = read.mRegY;
    anim->mWidth = read.mWidth;
    anim->mHeight = read.mHeight;
    anim->mImage = read.mImage;
    anim->mMask = read.mMask;
    anim->mFrameCount = read.mFrameCount;
    // Swapped to spare a copy of all the frames; the caller's old ones are destroyed with the
    // local record.
    anim->mFrames.swap(read.mFrames);
    anim->mMaxWidth = read.mMaxWidth;
    anim->mMaxHeight = read.mMaxHeight;
    anim->mScriptText = read.mScriptText;
    return true;
}
