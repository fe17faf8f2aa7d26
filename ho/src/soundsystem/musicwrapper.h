// One music track of "sound.xml": its name, its file with the music volume group, its volume
// and whether it loops.
#pragma once

#include <map>
#include <memory>

#include "core/base/str.h"

class TMusicWrapper {
public:
    void Init(str id, str file, float volume, bool loop, str next) {
        mId = id;
        mFile = file;
        mVolume = volume;
        mLoop = loop;
        mNext = next;
    }

    str mId;
    str mFile;  // the "file" attribute followed by "?group=1001"
    float mVolume = 1.0f;
    bool mLoop = true;
    str mNext;  // kept; nothing plays it
};

// The music tracks by name.
using TMusicTable = std::map<str, std::unique_ptr<TMusicWrapper>>;
