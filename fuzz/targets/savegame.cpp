// A whole-chapter snapshot: the input read as the snapshot file through a memory file into a
// chapter with one room, then from text by the reader's parser into a second chapter; the
// rooms it made are then looked over by name.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/xml/xmlnode.h"
#include "game/savegamexmlreader.h"
#include "scene/chapter.h"
#include "scene/clickzone.h"
#include "scene/object.h"
#include "scene/scene.h"
#include "support/fuzzfile.h"

namespace {

void LookOverFuzzedSnapshot(chapter const& played) {
    for (auto const& room : played.GetScenes()) {
        for (auto const& object : room->GetObjects()) {
            if (room->GetObjectByName(object->GetName()) == nullptr) __builtin_trap();
            object->GetClickZonePos(true);
        }
        for (auto const& zone : room->GetClickZones()) zone->HitTest(TPoint(1, 1));
    }
    if (played.GetCurrentScene() && played.GetScene(played.GetCurrentScene()->GetName()) == nullptr) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    {
        chapter played(nullptr);
        auto own = std::make_unique<TScene>(nullptr);
        own->SetName("hall");
        played.AddScene(std::move(own));
        TFuzzFile file("fuzzed_savedgame.xml", data, size);
        TXmlNode document;
        document.ParseFile(file.Name());
        TSaveGameXmlReader reader(&played);
        reader.Parse(document);
        LookOverFuzzedSnapshot(played);
    }
    chapter played(nullptr);
    TXmlNode document;
    document.ParseString(reinterpret_cast<char const*>(data), static_cast<unsigned long>(size));
    TSaveGameXmlReader reader(&played);
    reader.Parse(document);
    LookOverFuzzedSnapshot(played);
    return 0;
}
