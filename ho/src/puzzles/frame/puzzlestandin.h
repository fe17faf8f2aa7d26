// The puzzle window that stands in for a puzzle whose own class is not in the game yet: a
// panel over the room showing the puzzle's name and a "Close" button. It follows the common
// protocol of puzzle windows: hints go off when it is set up and back on when it goes; closing
// gives the room back to the player ("ActivateGameScreen", the room buttons on) and destroys it
// with its underlay.
#pragma once

#include "core/base/str.h"
#include "core/math/rect.h"
#include "core/window/window.h"

class TTextGraphic;

class TPuzzleStandIn : public TWindow {
    VELMORA_IDENTITY(TPuzzleStandIn, TWindow)

public:
    // Where the panel and its button sit, in window (screen) coordinates.
    static TRect const kPanel;
    static TRect const kCloseButton;

    explicit TPuzzleStandIn(str puzzleName);
    ~TPuzzleStandIn() override;

    // Shows the underlay it sits on and switches the hints off.
    void CInit();
    // Reports nothing, gives the room back and goes with its underlay; the first call only.
    void Close();

    str const& GetPuzzleName() const { return mPuzzleName; }
    bool IsClosing() const { return mClosing; }

    void Draw() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const&) override { return true; }

private:
    str mPuzzleName;
    TTextGraphic* mNameText = nullptr;
    TTextGraphic* mCloseText = nullptr;
    bool mPressed = false;
    bool mClosing = false;
};
