// What the hint and shine systems read of the room on show and of the chapter's zoom windows,
// to choose a target and place it on the screen. The chapter answers it; the systems know
// nothing else of rooms.
#pragma once

#include "core/base/str.h"
#include "core/math/vec2.h"

class THintRoomViewInterface {
public:
    // Where a zoom window stands.
    struct TZoomPlace {
        bool mOpen = false;
        TVec2 mPosition;
        // The room zone that opens the window, and its centre.
        bool mHasClickZone = false;
        TVec2 mClickZoneCentre;
    };

    virtual ~THintRoomViewInterface() = default;
    // The room on show's name; "" with no room on show.
    virtual str GetShownRoomName() const = 0;
    // The room on show's open zoom window; "" with none open or no room on show.
    virtual str GetShownZoomName() const = 0;
    // The first zoom window of that name over the chapter's rooms: false when there is none.
    virtual bool FindZoomPlace(str name, TZoomPlace& place) const = 0;
};
