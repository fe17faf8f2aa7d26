/*
 * Sizes, checks and allocates the square pixel block that a decoder fills.
 */
#include "core/image/imageblock.h"

#include <cstdint>
#include <cstdlib>

#include "core/base/debug.h"

int ImageBlockSide(int width, int height) {
    int const larger = width > height ? width : height;
    // A 300x200 image gives 512. The bound at 1 << 30 keeps the shift from overflowing an int.
    int side = 1;
    while (side < larger && side < (1 << 30)) side <<= 1;
    return side;
}

bool ImageCheckHeader(char const* fileName, char const* kind, long long width, long long height, int maxSide,
                      int* side, size_t* bytes) {
    if (width <= 0 || height <= 0) {
        WriteDbg("%s image \"%s\": bad size %lldx%lld", kind, fileName, width, height);
        return false;
    }
    // Compared as long long, so the casts to int below cannot cut off a large size.
    if (width > maxSide || height > maxSide) {
        WriteDbg("%s image \"%s\": %lldx%lld is larger than %d pixels a side", kind, fileName, width, height,
                 maxSide);
        return false;
    }
    int const s = ImageBlockSide(static_cast<int>(width), static_cast<int>(height));
    size_t const n = static_cast<size_t>(s);
    // Divides instead of multiplying, because the product itself could wrap around and pass the
    // test.
    if (n > SIZE_MAX / n || n * n > SIZE_MAX / 4) {
        WriteDbg("%s image \"%s\": %lldx%lld needs too much memory", kind, fileName, width, height);
        return false;
    }
    *side = s;
    *bytes = n * n * 4;
    return true;
}

unsigned char* ImageAllocBlock(char const* fileName, size_t bytes) {
    // Zeroed memory means that pixels a decoder does not write stay zero in all four bytes.
    auto* block = static_cast<unsigned char*>(std::calloc(bytes, 1));
    if (!block) WriteDbg("image \"%s\": out of memory for %zu bytes", fileName, bytes);
    return block;
}

void ImageFreeBlock(unsigned char* block) {
    std::free(block);
}
