// JPEG decoding from a memory file.
#include <cstddef>
#include <cstdint>

#include "core/image/jpegimage.h"
#include "support/fuzzfile.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    TFuzzFile file("fuzz.jpg", data, size);
    unsigned char* block = nullptr;
    int width = 0, height = 0, side = 0;
    // A smaller bound than the program's keeps each input quick; the checks are the same.
    if (EzJpegLoadImage(file.Name(), &block, &width, &height, &side, 1024)) EzJpegFreeImage(block);
    return 0;
}
