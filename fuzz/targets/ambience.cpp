// Ambience files: the input read as one ambience's text, then every element starts cycles and
// ticks through them (no sound is held, so nothing plays) and every value list is drawn from.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "ambience/ambientelement.h"
#include "ambience/ambientinireader.h"
#include "ambience/ambientstream.h"
#include "ambience/selementparam.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    TAmbientINIReader reader;
    std::unique_ptr<TAmbientStream> stream =
        reader.Parse(str(reinterpret_cast<char const*>(data), size), "fuzz", "fuzz");
    if (!stream) return 0;
    stream->PlayStream();
    for (uint32_t now : {0u, 13u, 1000u, 60000u}) stream->Tick(now);
    for (auto const& element : stream->GetElements()) {
        for (auto const& [key, param] : element->GetParams()) {
            param.GetRandomValue();
            for (int i = 0; i <= param.GetCount() + 1; ++i) param.GetValue(i);
        }
        element->Pause(true);
        element->Pause(false);
    }
    stream->StopStream();
    return 0;
}
