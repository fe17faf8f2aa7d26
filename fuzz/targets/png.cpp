// PNG decoding from a memory file.
#include <cstddef>
#include <cstdint>

#include "core/image/pngimage.h"
#include "support/fuzzfile.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    TFuzzFile file("fuzz.png", data, size);
    unsigned char* block = nullptr;
    int width = 0, height = 0, side = 0, alpha = 0;
    // A smaller bound than the program's keeps each input quick; the checks are the same.
    if (EzPngLoadImage(file.Name(), &block, &width, &height, &side, nullptr, &alpha, 1024))
        EzPngFreeImage(block);
    return 0;
}
