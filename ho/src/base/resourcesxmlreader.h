// Reads "resources.xml" and every file it imports into the resource groups. The first
// top-level "root" holds "resgroup" elements (a group named again gets the new entries added,
// a resource named again takes the later file) and "import" elements, whose files are read
// at their place, depth first. An absent attribute reads as "" and other element names are
// skipped.
//
// Two content faults get one log line each and are skipped: a sound or music name that
// "sound.xml" does not define, and an import of a file that is being read already (a file
// importing itself, directly or through others). An import of a file that does not exist is
// skipped silently. With no sound source at all (none given and no default), every sound,
// music and ambience entry is left out with one log line.
#pragma once

#include <memory>
#include <vector>

#include "base/resgroup.h"
#include "core/base/str.h"

class TResourceSoundSource;
class TXmlNode;

class TResourcesXmlreader {
public:
    // The volume group of the sounds of an ambience.
    static constexpr int kAmbienceGroup = 1003;

    // sounds answers "res_sound", "res_music" and "res_ambient" (not owned); null: the default
    // source (TResourceSoundSource::GetDefault, the game's sound and ambience systems).
    explicit TResourcesXmlreader(TResourceSoundSource* sounds = nullptr);
    ~TResourcesXmlreader();
    TResourcesXmlreader(TResourcesXmlreader const&) = delete;
    TResourcesXmlreader& operator=(TResourcesXmlreader const&) = delete;

    // Reads the file and its imports into the groups; false, with the groups untouched, when
    // there is no such file.
    bool ParseXml(str file, TResGroupMap* groups);
    // The same from a document already read; its imports are read from their files.
    void Parse(TXmlNode const& document, TResGroupMap* groups);

private:
    // A reader for an import, sharing the chain of files being read.
    TResourcesXmlreader(TResourceSoundSource* sounds, std::vector<str>* chain);

    void LoadXml(str file);
    void ReadXml(TXmlNode const& document);
    void ResGroupLoader(TXmlNode const& root);
    void ResLoader(TXmlNode const& resgroup, ResGroup* group, str id);
    void Import(str file);
    // The log line of a sound, music or ambience entry read with no sound source.
    static void LogNoSoundSource(str const& id, str const& kind, str const& name);
    // The name under which a file stands in the chain: the file it resolves to.
    static str ChainName(str file);

    std::unique_ptr<TXmlNode> mDocument;
    TResGroupMap* mGroups = nullptr;
    TResourceSoundSource* mSounds;  // null when none was given and there is no default
    std::vector<str> mOwnChain;
    std::vector<str>* mChain;  // the files being read, outermost first
};
