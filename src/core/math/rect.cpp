/*
 * Finds the bounding box and the overlap of two rectangles, edge by edge.
 */
#include "core/math/rect.h"

#include <algorithm>

TRect::TRect(TPoint const& topLeft, TPoint const& bottomRight)
    : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y) {}

void TRect::Union(TRect const& a, TRect const& b) {
    TRect u(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom));
    *this = u;
}

// Spans 0 to 10 and 20 to 30 give left 20 and right 10, which IsEmpty reports as empty.
void TRect::Intersect(TRect const& a, TRect const& b) {
    TRect i(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom));
    *this = i;
}
