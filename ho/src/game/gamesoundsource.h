// The game's own answers to the resource reader: the tables of the game sound system and
// the ambience system. The game installs it at start-up as the readers' default source.
#pragma once

#include "base/resourcesoundsource.h"

class TGameSoundSource : public TResourceSoundSource {
public:
    // Makes the game's source (one for the whole run; it holds nothing) the default of readers
    // given none.
    static void Install();

    bool FindSoundFile(str name, str* file) override;
    bool FindMusicFile(str name, str* file) override;
    std::unique_ptr<std::list<str>> LoadAmbient(str name, str groupId) override;
    str AmbientFile(str const& name) override;
};
