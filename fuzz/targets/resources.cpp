// Resource groups: the input read as a resources file through memory files (under two names,
// so that it can import itself and the other: import cycles), with fixed sound, music and
// ambience tables; then every group is looked up, marked loaded, searched and unloaded.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>

#include "base/resourcemanager.h"
#include "base/resourcesoundsource.h"
#include "base/resourcesxmlreader.h"
#include "core/xml/xmlnode.h"
#include "support/fuzzfile.h"

namespace {

class TFuzzResourceSounds : public TResourceSoundSource {
public:
    bool FindSoundFile(str name, str* file) override {
        if (name != "found_item") return false;
        *file = "sounds/found_item.ogg?group=1002";
        return true;
    }
    bool FindMusicFile(str name, str* file) override {
        if (name != "chapter1") return false;
        *file = "sounds/chapter1.ogg?group=1001";
        return true;
    }
    std::unique_ptr<std::list<str>> LoadAmbient(str name, str) override {
        if (name != "garden") return nullptr;
        return std::make_unique<std::list<str>>(std::list<str>{"wind", "birds"});
    }
    str AmbientFile(str const& name) override { return str("ambience/") + name; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    TFuzzResourceSounds sounds;
    {
        TFuzzFile file("resources.xml", data, size);
        TFuzzFile other("fuzz-import.xml", data, size);
        TResourceManager manager;
        manager.LoadXML(file.Name(), &sounds);
        for (auto const& [id, group] : manager.GetGroups()) {
            manager.GetResGroup(id);
            group->mLoaded = true;
            for (auto const& [name, target] : group->mResources) {
                manager.GetTexture(name);
                manager.GetSound(name);
                manager.GetTextureWidth(name);
            }
        }
        for (auto const& [id, group] : manager.GetGroups()) manager.UnloadResGroup(id);
        manager.GetAnimatedTexture("wind");
        manager.FreeAll(false);
    }
    TXmlNode document;
    document.ParseString(reinterpret_cast<char const*>(data), static_cast<unsigned long>(size));
    TResGroupMap groups;
    TResourcesXmlreader(&sounds).Parse(document, &groups);
    return 0;
}
