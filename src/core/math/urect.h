// An unsigned rectangle: the renderer's clip, scissor, fill and source rectangles. Same
// conventions as TRect (right and bottom outside, empty when not ordered).
#pragma once

#include <cstdint>

class TURect {
public:
    TURect() : left(0), top(0), right(0), bottom(0) {}
    TURect(uint32_t l, uint32_t t, uint32_t r, uint32_t b);

    // Kept as a hook for rectangle checks; it changes nothing.
    void Check() {}

    uint32_t Width() const { return right - left; }
    uint32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(uint32_t x, uint32_t y) const { return left <= x && x < right && top <= y && y < bottom; }

    bool operator==(TURect const& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(TURect const& o) const { return !(*this == o); }

    uint32_t left;
    uint32_t top;
    uint32_t right;
    uint32_t bottom;
};
