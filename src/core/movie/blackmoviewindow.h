// The stand-in for the movie window where none can play (no display, no player): the game's
// own window painted black (the engine draws no frames of its own meanwhile), shown when a
// movie host is made, repainted while the movie is polled, and handed back to the engine's
// drawing when the host goes.
#pragma once

#include <cstdint>

class TBlackMovieWindow {
public:
    // Repaints at most this often while the movie is polled (the content may be lost when
    // the window is covered and uncovered).
    static constexpr uint32_t kRepaintInterval = 100;

    // Shows the cursor and paints the window black (twice: both buffers).
    void Show();
    // Shows the cursor and repaints the window when the last paint is old enough.
    void Refresh();
    // Hides the cursor again and asks the engine to redraw its whole screen.
    void Hide();
    bool IsShown() const { return mShown; }

private:
    void PaintBlack();

    bool mShown = false;
    uint32_t mLastPaint = 0;
};
