// The game map: the input read as "gamemap.xml" through a memory file by the game manager,
// and from text by the reader, then every element looked up by name.
#include <cstddef>
#include <cstdint>

#include "core/xml/xmlnode.h"
#include "game/gamemanager.h"
#include "game/mapxmlreader.h"
#include "support/fuzzfile.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    {
        TFuzzFile file("gamemap.xml", data, size);
        TGameManager* manager = TGameManager::GetInstance();
        manager->LoadXml(file.Name());
        manager->LoadXml(file.Name());
        manager->FlushAll();
        TGameManager::Shutdown();
    }
    TXmlNode document;
    document.ParseString(reinterpret_cast<char const*>(data), static_cast<unsigned long>(size));
    TElementList elements;
    TElementQueue queue;
    TMapXmlreader reader;
    reader.Parse(document, &elements, &queue);
    for (auto const& element : elements) {
        if (reader.GetFromElements(element->mName) == nullptr) __builtin_trap();
    }
    for (tElement* queued : queue) {
        if (reader.GetFromElements(queued->mName) != queued) __builtin_trap();
    }
    return 0;
}
