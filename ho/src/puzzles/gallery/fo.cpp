/*
 * Computes a point on a straight or wavy path from the time alone and keeps no state, so times can
 * be asked for in any order.
 */
#include "puzzles/gallery/fo.h"

#include <algorithm>
#include <cmath>

TVec2 TFo::moveLinear(TVec2 const& from, TVec2 const& to, float duration, float time) {
    float k = duration > 0.0f ? time / duration : 1.0f;
    k = std::min(1.0f, std::max(0.0f, k));
    return TVec2(from.x * (1.0f - k) + to.x * k, from.y * (1.0f - k) + to.y * k);
}

TVec2 TFo::moveSinus(TVec2 const& from, TVec2 const& to, float duration, float time) {
    // Written as a negation so that a NaN duration also ends here.
    if (!(duration > 0.0f)) return to;
    float const x = from.x + (to.x - from.x) / duration * time;
    // Amplitude and angle in single precision, the sine and the sum in double.
    float const amplitude = (from.y - to.y) * 0.5f;
    // From height 300 to 200 the amplitude is 50: a quarter through, y is 350, and at the end
    // about 300 again, not 200.
    float const angle = (6.28f / duration) * time;
    double const y =
        static_cast<double>(from.y) + static_cast<double>(amplitude) * std::sin(static_cast<double>(angle));
    return TVec2(x, static_cast<float>(y));
}
