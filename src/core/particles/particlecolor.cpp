/*
 * Scales alpha after the conversion to bytes, so an alpha byte of 255 at system alpha 0.5 becomes
 * 127.
 */
#include "core/particles/particlecolor.h"

#include "core/math/color.h"

TColor32 ParticleColor32(float const* rgba, float systemAlpha) {
    TColor32 colour(TColor(rgba[0], rgba[1], rgba[2], rgba[3]));
    float a = systemAlpha > 1.0f ? 1.0f : (systemAlpha > 0.0f ? systemAlpha : 0.0f);  // NaN gives 0
    colour.SetAlpha(static_cast<unsigned char>(static_cast<float>(colour.Alpha()) * a));
    return colour;
}
