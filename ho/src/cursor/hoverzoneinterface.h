// What the cursor overlay asks of the zone under the pointer: the cursor kind and hover text
// to show, whether a point still lies in it, and that it is hovered no longer. The room's
// click zones are hover zones; the overlay knows nothing else of them.
#pragma once

#include "core/base/str.h"
#include "core/math/point.h"

class THoverZoneInterface {
public:
    virtual ~THoverZoneInterface() = default;
    virtual str const& GetCursorName() const = 0;
    virtual str const& GetCursorText() const = 0;
    // Whether the zone still holds p (room coordinates); the flag is not used.
    virtual bool CheckPoint(TPoint const& p, bool unused) const = 0;
    // Cleared by the overlay when it lets the zone go, so the zone's next move hovers it again.
    virtual void SetHovered(bool hovered) = 0;
};
