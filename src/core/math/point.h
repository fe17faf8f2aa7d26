// An integer point of screen and window geometry (mouse positions, window coordinates).
#pragma once

#include <cstdint>

class TPoint {
public:
    TPoint() : x(0), y(0) {}
    TPoint(int32_t ax, int32_t ay) : x(ax), y(ay) {}

    bool operator==(TPoint const& o) const { return x == o.x && y == o.y; }
    bool operator!=(TPoint const& o) const { return !(*this == o); }

    int32_t x;
    int32_t y;
};
