/*
 * Packs float channels into one word; Channel keeps each within 8 bits, so the shifted parts
 * cannot overlap.
 */
#include "core/math/color32.h"

#include "core/math/color.h"

static_assert(sizeof(TColor32) == 4, "a packed colour is one 32-bit word (a pixel)");

namespace {
uint32_t Channel(float v) {
    float scaled = v * 255.0f;
    // Every ordered comparison with NaN is false, so the negated test catches it before the cast.
    if (!(scaled > 0.0f)) return 0;  // also NaN
    if (scaled > 255.0f) return 255;
    return static_cast<uint32_t>(scaled);
}
}  // namespace

TColor32::TColor32(TColor const& c)
    : argb((Channel(c.a) << 24) | (Channel(c.r) << 16) | (Channel(c.g) << 8) | Channel(c.b)) {}
