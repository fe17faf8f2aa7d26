// Where the resource reader finds what "res_sound", "res_music" and "res_ambient" name: the
// files of the effects and music tracks of "sound.xml" and the sounds an ambience uses. The
// game sets its own source (the sound and ambience systems' tables) as the default at start-up;
// a reader given no source asks the default.
#pragma once

#include <list>
#include <memory>

#include "core/base/str.h"

class TResourceSoundSource {
public:
    virtual ~TResourceSoundSource() = default;
    // The file of the named effect with its volume-group suffix; false when there is none
    // of that name (nothing is made for it).
    virtual bool FindSoundFile(str name, str* file) = 0;
    // The same for a music track.
    virtual bool FindMusicFile(str name, str* file) = 0;
    // Loads the ambience into the ambience system and gives the names of the sounds it uses;
    // null when it cannot be read.
    virtual std::unique_ptr<std::list<str>> LoadAmbient(str name, str groupId) = 0;
    // The file the named ambience is read from, for the reader's log lines.
    virtual str AmbientFile(str const& name) = 0;

    // The source of readers given none (not owned); null until the game sets one.
    static TResourceSoundSource* GetDefault() { return mDefault; }
    static void SetDefault(TResourceSoundSource* sounds) { mDefault = sounds; }

private:
    static inline TResourceSoundSource* mDefault = nullptr;
};
