// JPEG decoding through the logical file layer (libjpeg). The block holds side x side
// pixels in blue, green, red, alpha byte order (alpha 255), rows side pixels apart, the
// image in the top-left corner and zero bytes around it.
#pragma once

#include "core/image/imageblock.h"

// name; out block; out width; out height; out side; the largest side accepted. False, with
// a log line and no block, when the file is missing, empty, damaged, truncated, in a
// colour coding that does not turn into RGB (CMYK), or too large. A library error never
// ends the process.
bool EzJpegLoadImage(char const* name, unsigned char** block, int* width, int* height, int* side,
                     int maxSide = kImageMaxSideDefault);
// Null is ignored.
void EzJpegFreeImage(unsigned char* block);

// The decompressor's memory limit.
constexpr long kJpegMaxMemory = 16777216;
