// The game window's puzzles: "Puzzle" opens the puzzle window of a name over the room. The room
// takes no clicks and its buttons are off until the puzzle's closing messages arrive; a black
// underlay, a child of the game screen, holds the puzzle, so it lies over the room and under
// the HUD. One puzzle is shown at a time.
#include "base/resourcemanager.h"
#include "core/base/debug.h"
#include "core/widgets/image.h"
#include "cursor/overlaycursor.h"
#include "gamewindow/gamescreen.h"
#include "gamewindow/gamewindow.h"
#include "gamewindow/taskmanager.h"
#include "hud/gui.h"
#include "puzzles/frame/puzzleregistry.h"
#include "puzzles/registry/gamepuzzles.h"
#include "scene/chapter.h"
#include "tasks/popuptutorial.h"

namespace {

// A tutorial board lies over everything on the chapter's level, the puzzle too, and takes the
// presses that land on it: one left up from the room (the hall's welcome tutorial, say) fades
// away as the puzzle opens, as it does after a press beside it.
void CloseTutorialBoards(TTaskManager* tasks) {
    if (!tasks) return;
    for (char const* kind : {"PopUpTutorial", "PopUpTutorial_NoArrow"}) {
        for (TIDTask* task : tasks->FindTasks(kind)) {
            if (auto* board = dynamic_cast<TPopUpTutorial*>(task)) board->FastKill();
        }
    }
}

}  // namespace

void gamewindow::CreatePuzzleWindow(str name) {
    if (!mGui || !mChapter || !mGameScreen) {
        WriteDbg("Puzzle \"%s\": no chapter is being played", name.c_str());
        return;
    }
    // Two plaques clicked in quick succession ask for two puzzles before the first has taken
    // the room's clicks away; two puzzles at once would share the HUD's help link and the
    // room's input, so the later one is refused.
    // A puzzle that has closed leaves the game screen at once and is deleted with the next
    // event; it no longer counts.
    if (mPuzzleBackdrop.Alive() && !mPuzzleBackdrop.window->GetParent()) mPuzzleBackdrop = TWindowRef();
    if (IsPuzzleShown()) {
        WriteDbg("Puzzle \"%s\": another puzzle is still open; this one does not open", name.c_str());
        return;
    }
    TPuzzleRegistry const& puzzles = TGamePuzzles::Registry();
    TPuzzleInputs inputs;
    if (!puzzles.ReadInputs(name, *mChapter, inputs)) {
        WriteDbg("Puzzle: no puzzle named \"%s\"", name.c_str());
        return;
    }
    // A puzzle that may not open yet has told the player why.
    if (!puzzles.MayOpen(name, inputs, *mGui)) return;

    // The underlay: black, transparent until the puzzle shows it. Without its picture it keeps
    // the screen's size, so the puzzle on it still takes the mouse.
    auto* underlay = new TImage(true);
    underlay->SetWindowPos(0, 0);
    underlay->SetWindowSize(1024, 768);
    TResourceManager* resources = TResourceManager::GetInstance();
    boost::shared_ptr<TTexture> black = resources->GetTexture("blackbg");
    if (!black) WriteDbg("Puzzle \"%s\": no picture \"blackbg\" for the underlay", name.c_str());
    underlay->SetTexture(black, 1.0f);
    underlay->SetAlpha(0.0f);
    mGameScreen->AdoptChild(underlay, false);

    TPuzzleCreator const creator = puzzles.Get(name);
    TWindow* puzzle = creator.create ? creator.create(inputs) : nullptr;
    if (!puzzle) {
        WriteDbg("Puzzle \"%s\": its window could not be made", name.c_str());
        delete underlay;
        return;
    }
    mGameScreen->SetActive(false);
    mGui->SetRoomButtonsActive(false);
    // The puzzle window switches the hint system off for its life (see TPuzzleWindow); the HUD
    // follows its message at once, so that the hint button no longer serves the room this turn.
    mGui->SetActive_HintSystem(false);
    underlay->AdoptChild(puzzle, false);
    mPuzzleBackdrop = TWindowRef(underlay);
    // The puzzle covers the room, which hears of no move until it closes: the zone under the
    // pointer (the plaque just clicked), its hover text and its cursor go as the puzzle opens,
    // as they do for the pause and the dialogs.
    if (OverlayCursor* cursor = OverlayCursor::overlayCursor) cursor->FlushZones();
    CloseTutorialBoards(mTaskManager.get());
    if (creator.start) creator.start(puzzle, inputs);
}
