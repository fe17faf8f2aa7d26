// ".anm" animation files read from a memory file.
#include <cstddef>
#include <cstdint>

#include "core/anim/anmreader.h"
#include "core/io/file.h"
#include "support/fuzzfile.h"

// Opens each input by name and reads it as an animation; the memory file is declared first, so it
// outlives its readers.
extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    TFuzzFile file("fuzz.anm", data, size);
    TFile in;
    if (!in.Open(file.Name(), kFileRead)) return 0;
    TAnmReader reader(&in);
    TAnimatedTextureData anim;
    reader.Read(&anim);
    return 0;
}
