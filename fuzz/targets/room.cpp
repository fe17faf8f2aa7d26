// A room file: the input read as a room through a memory file into a room of a chapter, then
// from text by the reader's parser into a second room; the rooms are then looked over by name,
// and their click zones hit and asked for their positions.
#include <cstddef>
#include <cstdint>

#include "core/xml/xmlnode.h"
#include "scene/chapter.h"
#include "scene/clickzone.h"
#include "scene/object.h"
#include "scene/scene.h"
#include "scene/scenexmlreader.h"
#include "scene/zoom.h"
#include "support/fuzzfile.h"

namespace {

void LookOverFuzzedRoom(TScene const& room) {
    for (auto const& object : room.GetObjects()) {
        if (room.GetObjectByName(object->GetName()) == nullptr) __builtin_trap();
    }
    // Hints, shines and the cursor ask a zone where it is, from its picture or its rectangle.
    auto const lookAt = [](TClickZone const& zone) {
        zone.HitTest(TPoint(1, 1));
        zone.GetPos(true);
        zone.GetPos(false);
    };
    for (auto const& zone : room.GetClickZones()) lookAt(*zone);
    for (auto const& zoom : room.GetZoomWindows()) {
        for (auto const& zone : zoom->GetClickZones()) lookAt(*zone);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    chapter played(nullptr);
    {
        TFuzzFile file("rooms/fuzzed.xml", data, size);
        TScene room(nullptr);
        TSceneXmlreader reader(file.Name(), &room, &played);
        LookOverFuzzedRoom(room);
    }
    TXmlNode document;
    document.ParseString(reinterpret_cast<char const*>(data), static_cast<unsigned long>(size));
    TScene room(nullptr);
    TSceneXmlreader reader(&room, &played);
    reader.Parse(document);
    LookOverFuzzedRoom(room);
    return 0;
}
