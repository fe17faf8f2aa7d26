// Flash movie headers: from bytes in memory and from a file (plain and "CWS" compressed).
#include <cstddef>
#include <cstdint>

#include "core/movie/swfheader.h"
#include "support/fuzzfile.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    TSwfHeader fromMemory;
    if (fromMemory.Parse(data, size, "fuzz")) fromMemory.HoldsItsLength(data, size, "fuzz");
    TFuzzFile file("fuzz.swf", data, size);
    TSwfHeader fromFile;
    fromFile.ReadFile(file.Name());
    return 0;
}
