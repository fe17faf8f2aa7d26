// The shell of the two jigsaw windows (the table and the dream table): a screen-filling puzzle
// window that takes mouse points as they come. A press goes to the frame first (not while the
// window zooms out), then, while the pieces are being collected, lifts a piece or takes one from
// the hand; releases and moves go to the frame, then to the pieces or to the window's later
// stages. The keys "G" and "C" and the mouse wheel are taken and do nothing.
#pragma once

#include "puzzles/frame/puzzlewindow.h"

class TJigsawPieces;

class TJigsawWindow : public TPuzzleWindow {
    VELMORA_IDENTITY(TJigsawWindow, TPuzzleWindow)

public:
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnKeyDown(char key, unsigned modifiers) override;
    bool OnExtendedMouseEvent(TPoint const& point, TPlatform::ExtendedMouseEvents event) override;

protected:
    using TPuzzleWindow::TPuzzleWindow;

    // The pieces, and whether the window is at its jigsaw stage.
    virtual TJigsawPieces& Pieces() const = 0;
    virtual bool IsCollecting() const = 0;
    // A release at the jigsaw stage: the dragged piece set down, and what follows from it.
    virtual void ReleasePiece() = 0;
    // A press, a release and a move at the window's other stages.
    virtual void PressStage(TPoint const&) {}
    virtual void ReleaseStage(TPoint const&) {}
    virtual void MoveStage(TPoint const&) {}
};
