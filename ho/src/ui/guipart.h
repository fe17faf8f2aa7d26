// One part that sits on the HUD (room list, menu button, clue cards, bag, hint and shine
// systems, location label, message panel): ticked, drawn and offered the mouse by the HUD,
// which owns it. A handler returns true when it took the event.
#pragma once

#include "core/math/color.h"
#include "core/math/point.h"

class TGuiPart {
public:
    TGuiPart() = default;
    virtual ~TGuiPart() = default;
    TGuiPart(TGuiPart const&) = delete;
    TGuiPart& operator=(TGuiPart const&) = delete;

    virtual void Update(float) {}
    virtual void Draw() {}
    virtual bool OnMouseDown(TPoint const&) { return false; }
    virtual bool OnMouseUp(TPoint const&) { return false; }
    virtual bool OnMouseMove(TPoint const&) { return false; }
    virtual void SetTint(TColor const&) {}
};
