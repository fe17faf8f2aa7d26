// JPEG 2000 decoding (JP2 files and bare code streams) from a memory file.
#include <cstddef>
#include <cstdint>

#include "core/image/jp2image.h"
#include "support/fuzzfile.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    TFuzzFile file("fuzz.jp2", data, size);
    unsigned char* block = nullptr;
    int width = 0, height = 0, side = 0, alpha = 0;
    // A smaller bound than the program's keeps each input quick; the checks are the same.
    if (EzJp2LoadImage(file.Name(), &block, &width, &height, &side, &alpha, 1024)) EzJp2FreeImage(block);
    return 0;
}
