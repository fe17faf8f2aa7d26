// One sparkle point of a room. The room and its XML reader fill it; the shine tree owns it.
#pragma once

#include "core/base/str.h"
#include "core/math/vec2.h"

class TShineItem {
public:
    void SetMainParams(bool enabled, str name) {
        mEnabled = enabled;
        mName = name;
    }
    void SetPointStrategy(TVec2 point) { mPos = point; }
    // Marks the point as lying in that zoom window; an empty name changes nothing.
    void SetZoom(str zoom) {
        if (zoom.empty()) return;
        mHasZoom = true;
        mZoom = zoom;
    }
    TVec2 GetPos() const { return mPos; }

    str mName;
    bool mEnabled = false;
    TVec2 mPos;
    bool mHasZoom = false;
    str mZoom;
};
