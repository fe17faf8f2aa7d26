// What the front-end dialogs share in how they move: the title area a press captures the
// mouse in, and a value moved towards its target without passing it.
#pragma once

#include "core/math/point.h"

namespace dialogmotion {

// The title area of a dialog body, in its own coordinates: (18, 12) to (321, 48), the right
// and bottom edges excluded.
inline bool InTitleArea(TPoint const& point) {
    return point.x >= 18 && point.x < 321 && point.y >= 12 && point.y < 48;
}

// value moved by step towards target, stopping there.
inline float MoveTowards(float value, float target, float step) {
    if (value < target) return value + step >= target ? target : value + step;
    if (value > target) return value - step <= target ? target : value - step;
    return value;
}

}  // namespace dialogmotion
