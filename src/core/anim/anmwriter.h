// Writes an animation record as an ".anm" block file (the content tool and the tests make
// their ".anm" files with it).
#pragma once

#include <string>

#include "core/anim/animatedtexturedata.h"

class TAnmWriter {
public:
    // Version 1 adds four reserved words to the image block; 2 or more adds an alpha to
    // each frame. Without a script the file carries no script block.
    static std::string Write(TAnimatedTextureData const& anim, int version, bool withScript);

    static void PutInt(std::string* out, int32_t value);
    static void PutFloat(std::string* out, float value);
    static void PutString(std::string* out, str const& value);
};
