// PNG decoding through the logical file layer (libpng). The block holds side x side pixels
// in blue, green, red, alpha byte order, rows side pixels apart, the image in the
// top-left corner and zero bytes around it.
#pragma once

#include "core/image/imageblock.h"

// name; out block; out width; out height; out side; an unused output (may be null); out
// has-alpha (may be null); the largest side accepted. False, with a log line and no block,
// when the file is missing, not a PNG, damaged or too large.
bool EzPngLoadImage(char const* name, unsigned char** block, int* width, int* height, int* side,
                    unsigned long* unused, int* hasAlpha, int maxSide = kImageMaxSideDefault);
void EzPngFreeImage(unsigned char* block);
