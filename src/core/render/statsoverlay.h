// The debug overlay: frame rate, sprite count and memory figures in a black box at the
// top-left corner of the viewport, drawn at the end of each frame while it is shown.
#pragma once

#include <memory>

#include "core/base/str.h"

// The text block of the overlay. The text drawing registers a factory for it; while none
// is registered the overlay draws its black box only.
class TOverlayText {
public:
    virtual ~TOverlayText() = default;
    // Sets the (rich-text) text and draws it at the top-left corner of the viewport.
    virtual void Draw(str const& text) = 0;
};
using TOverlayTextFactory = TOverlayText* (*)();

class TStatsOverlay {
public:
    static void SetTextFactory(TOverlayTextFactory factory);

    // The overlay's text for the given frame rate: the program's version, the sprite count
    // and, when the program keeps them, the texture memory figures.
    static str FormatText(float frameRate);

    // Draws the box and the text on the current target (inside its own 2D block).
    void Draw(float frameRate);

private:
    std::unique_ptr<TOverlayText> mText;  // made the first time the overlay is drawn
};
