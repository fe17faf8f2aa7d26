// Reads an ".anm" block file into an animation record. Every length and count is checked
// against what is left of the file before anything is allocated for it.
#pragma once

#include <cstdint>

#include "core/anim/animatedtexturedata.h"
#include "core/base/str.h"

class TFile;

class TAnmReader {
public:
    explicit TAnmReader(TFile* file);

    // Fills the record's file fields. False, with the reason in GetError(), when the file is
    // not an animation or is cut or malformed; the record is then left as it was.
    bool Read(TAnimatedTextureData* anim);
    str GetError() const { return mError; }
    // Whether the file carried a script block (otherwise the default script plays).
    bool HadScript() const { return mHadScript; }

    bool ReadInt(int32_t* value);
    bool ReadFloat(float* value);
    bool ReadString(str* value);
    bool ReadTag(char const* tag);
    bool Skip(long bytes);
    long Remaining();

private:
    bool Fail(char const* reason);

    TFile* mFile;
    str mError;
    bool mHadScript = false;
};
