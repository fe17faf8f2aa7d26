/*
 * Fills a float colour from integer channels without clamping: 51 gives 0.2, 510 gives 2.0.
 */
#include "core/math/color.h"

void TColor::Init(unsigned int red, unsigned int green, unsigned int blue, unsigned int alpha) {
    r = static_cast<float>(red) / 255.0f;
    g = static_cast<float>(green) / 255.0f;
    b = static_cast<float>(blue) / 255.0f;
    a = static_cast<float>(alpha) / 255.0f;
}
