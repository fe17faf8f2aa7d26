/*
 * Turns a resources file into entries of a group map, from resource name to file. ParseXml reads
 * the document, then control runs from the root to its groups and imports, and from each group to
 * its entries; an import is read by a nested reader that fills the same map. The readers of one
 * import tree share a chain of the files being read, which is how a cycle is noticed. Sound, music
 * and ambience entries are resolved through the sound source.
 */
#include "base/resourcesxmlreader.h"

#include "base/resourcesoundsource.h"
#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/xml/xmlnode.h"

TResourcesXmlreader::TResourcesXmlreader(TResourceSoundSource* sounds)
    : TResourcesXmlreader(sounds, nullptr) {}

// A top-level reader uses its own chain; a nested one is given its importer's, which must outlive
// it.
TResourcesXmlreader::TResourcesXmlreader(TResourceSoundSource* sounds, std::vector<str>* chain)
    : mSounds(sounds ? sounds : TResourceSoundSource::GetDefault()), mChain(chain ? chain : &mOwnChain) {}

TResourcesXmlreader::~TResourcesXmlreader() = default;

// Resolving and lower-casing let different spellings of one file compare equal in the cycle check;
// a name that does not resolve stands for itself.
str TResourcesXmlreader::ChainName(str file) {
    str resolved = TFile::TranslateResource(file, true);
    if (resolved.empty()) resolved = file;
    resolved.downcase();
    return resolved;
}

void TResourcesXmlreader::LoadXml(str file) {
    mDocument = std::make_unique<TXmlNode>();
    mDocument->ParseFile(file.c_str());
}

bool TResourcesXmlreader::ParseXml(str file, TResGroupMap* groups) {
    if (!TFile::Exists(file)) return false;
    // A cut file keeps the groups read before the cut (the XML reader logs where it ends).
    LoadXml(file);
    mChain->push_back(ChainName(file));
    Parse(*mDocument, groups);
    // Taken off again so that two files may both import a third: only a file still being read
    // counts as a cycle.
    mChain->pop_back();
    return true;
}

void TResourcesXmlreader::Parse(TXmlNode const& document, TResGroupMap* groups) {
    mGroups = groups;
    ReadXml(document);
}

void TResourcesXmlreader::ReadXml(TXmlNode const& document) {
    for (TXmlNode const* child : document.GetChildNodes()) {
        if (child->GetName() == "root") {
            ResGroupLoader(*child);
            return;
        }
    }
}

void TResourcesXmlreader::ResGroupLoader(TXmlNode const& root) {
    if (!mGroups) return;
    for (TXmlNode const* child : root.GetChildNodes()) {
        if (child->GetName() == "resgroup") {
            str const id = child->GetAttribute("id");
            // An id met again, here or in an import, adds to the existing group, and a name
            // defined twice keeps the later file. If a group maps "x" to a.png and a later import
            // maps "x" to b.png in the same group, b.png stays.
            std::unique_ptr<ResGroup>& group = (*mGroups)[id];
            if (!group) group = std::make_unique<ResGroup>();
            group->mLoaded = false;
            ResLoader(*child, group.get(), id);
        } else if (child->GetName() == "import") {
            Import(child->GetAttribute("file"));
        }
    }
}

void TResourcesXmlreader::Import(str file) {
    if (!TFile::Exists(file)) return;
    str const name = ChainName(file);
    for (str const& reading : *mChain) {
        if (reading == name) {
            WriteDbg(
                "Resources: \"%s\" is imported while it is being read (an import cycle); the import is "
                "skipped",
                file.c_str());
            return;
        }
    }
    TResourcesXmlreader nested(mSounds, mChain);
    nested.ParseXml(file, mGroups);
}

void TResourcesXmlreader::LogNoSoundSource(str const& id, str const& kind, str const& name) {
    WriteDbg("Resources: group \"%s\" has the %s \"%s\", but no sound source is set; it is left out",
             id.c_str(), kind.c_str(), name.c_str());
}

void TResourcesXmlreader::ResLoader(TXmlNode const& resgroup, ResGroup* group, str id) {
    for (TXmlNode const* child : resgroup.GetChildNodes()) {
        str const& kind = child->GetName();
        str const name = child->GetAttribute("name");
        if (kind == "res") {
            group->mResources[name] = child->GetAttribute("file");
        } else if (kind == "res_sound" || kind == "res_music") {
            bool const sound = kind == "res_sound";
            str file;
            if (!mSounds) {
                LogNoSoundSource(id, kind, name);
            } else if (sound ? mSounds->FindSoundFile(name, &file) : mSounds->FindMusicFile(name, &file)) {
                group->mResources[name] = file;
            } else {
                WriteDbg(
                    "Resources: group \"%s\" names the %s \"%s\", which sound.xml does not define; it is "
                    "left out",
                    id.c_str(), sound ? "sound" : "music", name.c_str());
            }
        } else if (kind == "res_ambient") {
            if (!mSounds) {
                LogNoSoundSource(id, kind, name);
                continue;
            }
            std::unique_ptr<std::list<str>> sounds = mSounds->LoadAmbient(name, id);
            if (!sounds) continue;
            for (str const& sound : *sounds) {
                // The sound may be found under this bare name or with ".ogg" added; when neither
                // exists that is only logged, and the entry is still made below.
                str const file = str("audio/ambients/") + sound;
                // The loading screen's line names only the sound's file; this one names the ambience.
                if (!TFile::Exists(file) && !TFile::Exists(file + ".ogg")) {
                    WriteDbg(
                        "Resources: the ambience %s (group \"%s\") names the sound \"%s\", which has no file "
                        "%s.ogg",
                        mSounds->AmbientFile(name).c_str(), id.c_str(), sound.c_str(), file.c_str());
                }
                // The volume group travels as a suffix of the file name: a sound "rain" maps to
                // "audio/ambients/rain?group=" followed by the number kAmbienceGroup.
                group->mResources[sound] = str::getFormatted("%s?group=%d", file.c_str(), kAmbienceGroup);
            }
        }
    }
}
