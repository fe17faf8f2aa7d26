// Reads "sound.xml": every top-level "SoundAndMusic" element, whose "Sound" children are the
// named effects and "Music" children the music tracks. A later record of a name replaces the
// earlier one; other elements and attributes are ignored.
#pragma once

#include <memory>

#include "core/base/str.h"
#include "soundsystem/musicwrapper.h"
#include "soundsystem/soundwrapper.h"

class TXmlNode;

class TSoundXMLReader {
public:
    // The volume groups the files are played in.
    static constexpr int kSoundGroup = 1002;
    static constexpr int kMusicGroup = 1001;

    TSoundXMLReader();
    ~TSoundXMLReader();
    TSoundXMLReader(TSoundXMLReader const&) = delete;
    TSoundXMLReader& operator=(TSoundXMLReader const&) = delete;

    // Reads the file into the tables; false, with the tables untouched, when there is no such
    // file. A cut file gives the records before the cut.
    bool ParseXml(str file, TSoundTable* sounds, TMusicTable* music);
    // The same from a document already read.
    void Parse(TXmlNode& document, TSoundTable* sounds, TMusicTable* music);

private:
    void LoadXml(str file);
    void ReadXml(TXmlNode& document);
    void VolumesLoader(TXmlNode* node);
    void SoundsLoader(TXmlNode* node);
    void MusicLoader(TXmlNode* node);

    std::unique_ptr<TXmlNode> mDocument;
    TSoundTable* mSounds = nullptr;
    TMusicTable* mMusic = nullptr;
};
