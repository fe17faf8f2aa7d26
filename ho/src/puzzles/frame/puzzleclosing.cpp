/*
 * Sends a puzzle's result and carries out its closing: messages first, then the unlinking, then
 * the queue for destruction.
 */
#include "puzzles/frame/puzzleclosing.h"

#include "base/gamewindowmessage.h"
#include "core/window/window.h"
#include "core/window/windowmanager.h"
#include "puzzles/frame/puzzlestates.h"

void TPuzzleClosing::ReportState(str const& name, str const& value) {
    TPuzzleStates::Report(name, value);
}

void TPuzzleClosing::Finish(TWindow* puzzle) {
    GameWindowMessage::Send("Action", "GameWindow", "ActivateGameScreen", str(), str(), str());
    GameWindowMessage::Send("Action", "Gui", "SetRoomButtonsActive", "true", str(), str());
    // The room has been given back by now, even for a null puzzle.
    if (!puzzle) return;
    TWindowManager* windows = TWindowManager::GetInstance();
    // Kept in a local, since the puzzle is detached from it before it is queued.
    TWindow* backdrop = puzzle->GetParent();
    if (backdrop) {
        if (TWindow* holder = backdrop->GetParent()) holder->OrphanChild(backdrop);
        backdrop->OrphanChild(puzzle);
    }
    if (!windows) return;
    if (backdrop) windows->SafeDestroyWindow(backdrop);
    windows->SafeDestroyWindow(puzzle);
}
