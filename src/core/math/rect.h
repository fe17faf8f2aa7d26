// A signed rectangle of screen and window geometry. Width is right - left, height
// bottom - top; the right and bottom edges lie outside. Nothing keeps it ordered: a
// rectangle with right <= left or bottom <= top is empty.
#pragma once

#include <cstdint>

#include "core/math/point.h"

// Pixel coordinates content hands the engine never come near this: a value beyond it is a
// mistake (and is kept within it), and the difference of two coordinates within it stays far
// inside an int32_t.
constexpr int32_t kCoordinateLimit = 1 << 20;

class TRect {
public:
    TRect() : left(0), top(0), right(0), bottom(0) {}
    TRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
    TRect(TPoint const& topLeft, TPoint const& bottomRight);

    // Both write this rectangle only after reading a and b, so either may be this one.
    // Empty inputs are not skipped.
    void Union(TRect const& a, TRect const& b);
    // The result may be empty; nothing is returned.
    void Intersect(TRect const& a, TRect const& b);

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(TPoint const& p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }

    bool operator==(TRect const& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(TRect const& o) const { return !(*this == o); }

    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
