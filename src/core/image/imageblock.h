// Shared rules of the image decoders: the block side, the size checks made on an image's
// header before any pixel memory is taken, and the block itself.
#pragma once

#include <cstddef>

// The largest image side a decoder accepts when the caller sets no limit of its own.
// Main-memory ("slow") images may exceed the texture limit, but not this.
constexpr int kImageMaxSideDefault = 8192;

// The smallest power of two not below the larger of width and height; 1 for sizes of 1
// or less.
int ImageBlockSide(int width, int height);

// Checks an image header before decoding: positive sizes, both sides within maxSide, and
// a block of side x side x 4 bytes that fits in size_t. Writes the block side and byte
// count; false (with a log line naming the file) when the image is refused.
bool ImageCheckHeader(char const* fileName, char const* kind, long long width, long long height, int maxSide,
                      int* side, size_t* bytes);

// A block of the given byte count, zero-filled; null (with a log line) when memory runs out.
unsigned char* ImageAllocBlock(char const* fileName, size_t bytes);
void ImageFreeBlock(unsigned char* block);
