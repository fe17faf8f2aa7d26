/*
 * Turns an XML document into sound and music records owned by the caller's tables. ParseXml loads
 * the file into mDocument; Parse stores the two table pointers and starts the walk, in which
 * ReadXml finds the outer elements, VolumesLoader sorts their children by kind, and a loader
 * builds one record from each. The pointers must be set before the walk, since the loaders write
 * straight through them.
 */
#include "soundsystem/soundxmlreader.h"

#include "core/io/file.h"
#include "core/xml/xmlnode.h"

namespace {

// The attribute as a number; the fallback when it is absent or empty.
float SoundXmlNumber(TXmlNode* node, char const* name, float fallback) {
    // An absent "music_down" thus gives -1, while the text "0" gives 0, which is a real level.
    str const text = node->GetAttribute(name);
    return text.empty() ? fallback : text.to_float();
}

}  // namespace

TSoundXMLReader::TSoundXMLReader() = default;

// Defined here because deleting mDocument needs the complete TXmlNode, which the header only
// declares.
TSoundXMLReader::~TSoundXMLReader() = default;

void TSoundXMLReader::LoadXml(str file) {
    mDocument = std::make_unique<TXmlNode>();
    mDocument->ParseFile(file.c_str());
}

bool TSoundXMLReader::ParseXml(str file, TSoundTable* sounds, TMusicTable* music) {
    if (!TFile::Exists(file)) return false;
    // A cut file keeps the records read before the cut (the XML reader logs where it ends).
    LoadXml(file);
    Parse(*mDocument, sounds, music);
    return true;
}

void TSoundXMLReader::Parse(TXmlNode& document, TSoundTable* sounds, TMusicTable* music) {
    mSounds = sounds;
    mMusic = music;
    ReadXml(document);
}

void TSoundXMLReader::ReadXml(TXmlNode& document) {
    str name;
    TXmlNode* child = nullptr;
    document.ResetChildren();
    while (document.GetNextChild(&name, &child)) {
        if (name == "SoundAndMusic") VolumesLoader(child);
    }
}

void TSoundXMLReader::VolumesLoader(TXmlNode* node) {
    str name;
    TXmlNode* child = nullptr;
    node->ResetChildren();
    while (node->GetNextChild(&name, &child)) {
        if (name == "Sound") {
            SoundsLoader(child);
        } else if (name == "Music") {
            MusicLoader(child);
        }
    }
}

void TSoundXMLReader::SoundsLoader(TXmlNode* node) {
    // A null table skips this kind, so a caller can read the music alone.
    if (!mSounds) return;
    str const id = node->GetAttribute("id");
    auto record = std::make_unique<TSoundWrapper>();
    // A file attribute of "click" is stored as "click?group=1002".
    record->Init(id, str::getFormatted("%s?group=%d", node->GetAttribute("file").c_str(), kSoundGroup),
                 SoundXmlNumber(node, "volume", 1.0f), SoundXmlNumber(node, "music_down", -1.0f),
                 SoundXmlNumber(node, "md_duration", -1.0f));
    (*mSounds)[id] = std::move(record);
}

void TSoundXMLReader::MusicLoader(TXmlNode* node) {
    if (!mMusic) return;
    str const id = node->GetAttribute("id");
    // Storing it under an id already in the table destroys the earlier record, so pointers to that
    // one die.
    auto record = std::make_unique<TMusicWrapper>();
    // Only the exact text "false" stops a track looping.
    record->Init(id, str::getFormatted("%s?group=%d", node->GetAttribute("file").c_str(), kMusicGroup),
                 SoundXmlNumber(node, "volume", 1.0f), node->GetAttribute("loop") != "false",
                 node->GetAttribute("next"));
    (*mMusic)[id] = std::move(record);
}
