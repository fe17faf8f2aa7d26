// The vertex colour of a particle: its colour floats (red, green, blue, alpha, 0 to 1) as bytes, the
// alpha byte scaled by the system's overall alpha.
#pragma once

#include "core/math/color32.h"

// Channels times 255, truncated; out-of-range channels are clamped and NaN counts as 0, so programs that
// compute colours beyond 0..1 still draw. The system alpha is taken the same way (clamped, NaN as 0).
TColor32 ParticleColor32(float const* rgba, float systemAlpha);
