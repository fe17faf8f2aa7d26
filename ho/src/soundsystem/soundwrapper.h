// One sound effect of "sound.xml": its name, its file with the effects' volume group, its
// volume and how far and how long it ducks the music.
#pragma once

#include <map>
#include <memory>

#include "core/base/str.h"

class TSoundWrapper {
public:
    void Init(str id, str file, float volume, float musicDown, float musicDownDuration) {
        mId = id;
        mFile = file;
        mVolume = volume;
        mMusicDown = musicDown;
        mMusicDownDuration = musicDownDuration;
    }

    str mId;
    str mFile;  // the "file" attribute followed by "?group=1002"
    float mVolume = 1.0f;
    float mMusicDown = -1.0f;          // -1: not given
    float mMusicDownDuration = -1.0f;  // seconds; -1: not given
};

// The effects by name.
using TSoundTable = std::map<str, std::unique_ptr<TSoundWrapper>>;
