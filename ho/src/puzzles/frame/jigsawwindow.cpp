/*
 * Routes mouse input through the puzzle frame and then on to the pieces while IsCollecting holds,
 * or otherwise to the subclass's stage hooks.
 */
#include "puzzles/frame/jigsawwindow.h"

#include "cursor/overlaycursor.h"
#include "puzzles/frame/jigsawpieces.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzlezoom.h"

bool TJigsawWindow::OnMouseDown(TPoint const& point) {
    // A press the frame claims ends here, so a click on a frame button cannot also lift a piece
    // lying under it.
    if (!Zoom()->IsClosing() && PressFrame(point)) return true;
    if (!IsCollecting()) {
        PressStage(point);
    } else if (Pieces().Check_PuzzleInHand(OverlayCursor::GetInstance()->GetItemInHand()) == 0) {
        // A hand item that belongs to no piece gives 0 and lands here, so holding it does not stop
        // lifting.
        Pieces().Lift(point);
    } else {
        Pieces().HandCheck();
    }
    return false;
}

bool TJigsawWindow::OnMouseUp(TPoint const& point) {
    GetFrame()->OnMouseUp(point);
    if (IsCollecting())
        ReleasePiece();
    else
        ReleaseStage(point);
    return false;
}

bool TJigsawWindow::OnMouseMove(TPoint const& point) {
    GetFrame()->OnMouseMove(point);
    if (IsCollecting())
        Pieces().Drag(point);
    else
        MoveStage(point);
    return false;
}

bool TJigsawWindow::OnKeyDown(char key, unsigned) {
    return key == 'G' || key == 'C';
}

bool TJigsawWindow::OnExtendedMouseEvent(TPoint const&, TPlatform::ExtendedMouseEvents event) {
    return event == TPlatform::kWheelAway || event == TPlatform::kWheelToward;
}
