// JPEG 2000 decoding (JP2 files and bare code streams) through the logical file layer,
// with OpenJPEG. The block holds side x side pixels in blue, green, red, alpha byte order,
// rows side pixels apart, the image in the top-left corner and the margin filled with
// copies of the nearest edge pixels.
#pragma once

#include "core/image/imageblock.h"

// name; out block; out width; out height; out side; out has-alpha (may be null); the
// largest side accepted. False, with a log line and no block, when the file is missing, in
// no JPEG 2000 format, damaged, truncated or too large.
bool EzJp2LoadImage(char const* name, unsigned char** block, int* width, int* height, int* side,
                    int* hasAlpha, int maxSide = kImageMaxSideDefault);
// Null is ignored.
void EzJp2FreeImage(unsigned char* block);
