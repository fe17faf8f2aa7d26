// The screen root: the modal window "_screen_" at the bottom of the modal stack. While it
// is the top modal it fills the display with its background colour.
#pragma once

#include "core/math/color.h"
#include "core/window/modalwindow.h"

class TScreen : public TModalWindow {
    VELMORA_IDENTITY(TScreen, TModalWindow)

public:
    TScreen();
    void Draw() override;
    TColor const& GetBackground() const { return mBackground; }

private:
    TColor mBackground;  // all four components 0
};
