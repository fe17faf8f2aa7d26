// The game window's puzzles: "Puzzle" opens the puzzle window of a name over the room. The room
// takes no clicks and its buttons are off until the puzzle's closing messages arrive; a black
// underlay, a child of the game screen, holds the puzzle, so it lies over the room and under
// the HUD. One puzzle is shown at a time.
#include <cstdio>
#include <cstdlib>

#include "base/gamewindowmessage.h"
#include "base/resourcemanager.h"
#include "base/supercommanderscript.h"
#include "core/base/debug.h"
#include "core/widgets/image.h"
#include "gamewindow/gamescreen.h"
#include "gamewindow/gamewindow.h"
#include "gamewindow/puzzlewindowtable.h"
#include "gamewindow/taskmanager.h"
#include "hud/gui.h"
#include "scene/chapter.h"
#include "tasks/popuptutorial.h"

namespace {

// The chapter's states a puzzle reads; an unset state reads as "".
class TPuzzleStateReader {
public:
    explicit TPuzzleStateReader(chapter& room) : mRoom(room) {}

    str Text(char const* name, char const* unset = "") const { return mRoom.GetGlobalState(name, unset); }
    bool Is(char const* name, char const* value) const { return Text(name) == str(value); }
    int Number(char const* name) const { return std::atoi(Text(name).c_str()); }
    // The states "<prefix><n>.state" for n = 1 to count.
    std::vector<int> Pieces(char const* prefix, int count) const {
        std::vector<int> pieces;
        for (int n = 1; n <= count; ++n) {
            char name[96];
            std::snprintf(name, sizeof name, "%s%d.state", prefix, n);
            pieces.push_back(Number(name));
        }
        return pieces;
    }

private:
    chapter& mRoom;
};

// The inputs of a puzzle name, read in the order the names are compared; false for a name that
// opens nothing.
bool ReadPuzzleWindowInputs(str const& name, chapter& room, TPuzzleInputs& in) {
    TPuzzleStateReader const states(room);
    in.name = name;
    in.room = &room;
    if (name == "Tir") return true;
    if (name == "Lightzone") {
        in.texts = {states.Text("electroshit.pole")};
    } else if (name == "Cube") {
    } else if (name == "Mishki") {
        in.flags = {states.Is("joystick.placed", "yes"), states.Is("coin.inserted", "yes")};
    } else if (name == "Telescope") {
        in.reals = {static_cast<float>(std::atof(states.Text("bg4.telescope.x", "180").c_str())),
                    static_cast<float>(std::atof(states.Text("bg4.telescope.y", "180").c_str()))};
        in.flags = {states.Is("chestzoom.paper.seen", "true")};
    } else if (name == "Chest") {
        in.numbers = {states.Number("bg4.chest.a"), states.Number("bg4.chest.b"),
                      states.Number("bg4.chest.c")};
    } else if (name == "table_2_1") {
        in.pieces = states.Pieces("bg3.puzzle.piece.", 13);
        in.secondStage = states.Is("bg3.t_puzzle_progress.state", "second");
    } else if (name == "disks") {
        in.pieces = states.Pieces("bg1.puzzle.disk.", 3);
        in.lightDuration = states.Number("bg2.light.dur");
        in.darkDuration = states.Number("bg2.dark.dur");
    } else if (name == "horn_puzzle") {
        in.flags = {states.Is("horn.placed", "yes")};
        in.texts = {states.Text("horn.state"), states.Text("puzzle.horn.horns")};
    } else if (name == "mayor_safe") {
        in.flags = {states.Is("prints.seen", "yes")};
        in.texts = {states.Text("puzzle.safe.code_digit")};
    } else if (name == "torch_puzzle") {
        in.texts = {states.Text("hole.states")};
    } else if (name == "morze") {
    } else if (name == "dream_table") {
        in.pieces = states.Pieces("bg2.puzzle.piece.", 10);
    } else if (name == "Dream_Telescope") {
    } else if (name == "picklock") {
        in.texts = {states.Text("puzzle.picklock.click")};
    } else if (name == "warehouse_code") {
        in.texts = {states.Text("puzzle.warehouse_code.code_digit")};
    } else {
        return false;
    }
    return true;
}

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
    mGui->SetActive_HintSystem(false);

    TPuzzleInputs inputs;
    if (!ReadPuzzleWindowInputs(name, *mChapter, inputs)) {
        WriteDbg("Puzzle: no puzzle named \"%s\"", name.c_str());
        mGui->SetActive_HintSystem(true);
        return;
    }
    if (name == "Tir") {
        if (mGui->IsItemInInventory("Bullets")) {
            GameWindowMessage::Send("Action", "Chapter", "SetGlobalState", "tir_armed", "yes");
            mGui->RemoveObjectFromInventory("Bullets");
        } else if (mChapter->GetGlobalState("tir_armed", "") != str("yes")) {
            SuperCommanderScript::Send("Overlay_Message(\"tir_puzzle_message_1\",3000,false);", "");
            mGui->SetActive_HintSystem(true);
            return;
        }
    }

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

    TPuzzleCreator const creator = TPuzzleWindowTable::Get(name);
    TWindow* puzzle = creator.create ? creator.create(inputs) : nullptr;
    if (!puzzle) {
        WriteDbg("Puzzle \"%s\": its window could not be made", name.c_str());
        delete underlay;
        mGui->SetActive_HintSystem(true);
        return;
    }
    mGameScreen->SetActive(false);
    mGui->SetRoomButtonsActive(false);
    underlay->AdoptChild(puzzle, false);
    mPuzzleBackdrop = TWindowRef(underlay);
    CloseTutorialBoards(mTaskManager.get());
    if (creator.start) creator.start(puzzle, inputs);
}
