/*
 * Serialises an animation into a byte string, in the block order that TAnmReader::Read() expects.
 * All numbers pass through PutInt(), least significant byte first, so the bytes do not depend on
 * the machine. A change to the layout here needs the same change in the reader.
 */
#include "core/anim/anmwriter.h"

#include <cstring>

void TAnmWriter::PutInt(std::string* out, int32_t value) {
    // Made unsigned so that the shifts are well defined for negative values: -2 goes out as FE FF
    // FF FF.
    uint32_t const v = static_cast<uint32_t>(value);
    char const bytes[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                           static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
    out->append(bytes, 4);
}

void TAnmWriter::PutFloat(std::string* out, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutInt(out, static_cast<int32_t>(bits));
}

void TAnmWriter::PutString(std::string* out, str const& value) {
    // The length counts bytes and leaves out the terminator, which is not written.
    PutInt(out, static_cast<int32_t>(value.length()));
    out->append(value.c_str(), value.length());
}

std::string TAnmWriter::Write(TAnimatedTextureData const& anim, int version, bool withScript) {
    std::string out("ANIM");
    // The reader skips this word without looking at it.
    PutInt(&out, 0);
    PutInt(&out, version);
    PutString(&out, anim.mName);
    PutString(&out, anim.mSource);
    out += "IMGN";
    PutInt(&out, anim.mRegX);
    PutInt(&out, anim.mRegY);
    PutInt(&out, anim.mWidth);
    PutInt(&out, anim.mHeight);
    if (version == 1)
        for (int i = 0; i < 4; ++i) PutInt(&out, 0);
    PutString(&out, anim.mImage);
    PutString(&out, anim.mMask);
    out += "FRMS";
    // Taken from the vector rather than mFrameCount, so the count agrees with the frames that
    // follow.
    PutInt(&out, static_cast<int32_t>(anim.mFrames.size()));
    for (TAnimationFrame const& frame : anim.mFrames) {
        for (int v : {frame.mRegX, frame.mRegY, frame.mX, frame.mY, frame.mWidth, frame.mHeight})
            PutInt(&out, v);
        if (version >= 2) PutFloat(&out, frame.mAlpha);
        for (float v : frame.mXform) PutFloat(&out, v);
        PutString(&out, frame.mName);
        PutInt(&out, static_cast<int32_t>(frame.mAnchors.size()));
        for (TAnimationAnchor const& anchor : frame.mAnchors) {
            PutInt(&out, anchor.mX);
            PutInt(&out, anchor.mY);
            PutString(&out, anchor.mName);
        }
    }
    if (withScript) {
        out += "SCRP";
        PutString(&out, anim.mScriptText);
    }
    return out;
}
