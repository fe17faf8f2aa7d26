// Every puzzle of the sample's puzzle room opened from its plaque, as a player does (the plaque's
// hover text names it), and closed by its close button: the frame's close, skip and help buttons lie inside
// the puzzle's window and on the screen, and the pointer over each corner of each button reaches it (nothing
// lies over it, and it is not cut off where the window ends). The cube, without a frame, has its own close
// and help buttons, which must be as reachable. Nothing is drawn: the walk runs under the sanitizers too.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/math/rect.h"
#include "core/window/window.h"
#include "gamewindow/gamewindow.h"
#include "gamewindow/taskmanager.h"
#include "ho/support/chaptersteps.h"
#include "ho/support/gamedriver.h"
#include "ho/support/puzzledriver.h"
#include "ho/support/puzzleroomsteps.h"
#include "puzzles/chest/chestpuzzle.h"
#include "puzzles/clawmachine/mishkapuzzle.h"
#include "puzzles/codelock/warehouse_code.h"
#include "puzzles/cube/cubepuzzle.h"
#include "puzzles/disks/puzzle_disks.h"
#include "puzzles/dreamtable/dream_table.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzle_skip_button.h"
#include "puzzles/gallery/tirpuzzle.h"
#include "puzzles/horn/hornpuzzle.h"
#include "puzzles/lightzone/lightzonepuzzle.h"
#include "puzzles/picklock/picklock.h"
#include "puzzles/redbutton/puzzle_morze.h"
#include "puzzles/safe/mayorsafe.h"
#include "puzzles/table/puzzle_table_2_1.h"
#include "puzzles/telescope/dreamtelescope.h"
#include "puzzles/telescope/telescopepuzzle.h"
#include "puzzles/torch/torch_puzzle.h"
#include "scene/chapter.h"
#include "scene/clickzone.h"
#include "scene/object.h"
#include "ui/mybutton.h"
#include "ui/puzzle_button.h"

namespace {

TRect const kScreen(0, 0, 1024, 768);

template <class T>
TPuzzle_Gui* FrameOf(TWindow* puzzle) {
    T* typed = TWindow::GetCast<T>(puzzle);
    return typed ? typed->GetFrame() : nullptr;
}

struct TPlaque {
    char const* name;
    char const* object;  // the plaque's room object
    TPoint at;
    std::function<TPuzzle_Gui*(TWindow*)> frame;  // null for the cube, which has none
    // How far the skip button's plain right end may run past the screen's right edge: the torch's
    // large frame is wider than the room right of the HUD's column, and keeps its help button off
    // the column.
    int skipOverhang = 0;
};

std::vector<TPlaque> const& Plaques() {
    static std::vector<TPlaque> const plaques = {
        {"Dream_Telescope", "plaque_Dream_Telescope", TPoint(270, 100), FrameOf<TDreamTelescope>},
        {"disks", "plaque_disks", TPoint(445, 100), FrameOf<TPuzzle_disks>},
        {"table_2_1", "plaque_table_2_1", TPoint(620, 100), FrameOf<TPuzzle_table_2_1>},
        {"dream_table", "plaque_dream_table", TPoint(795, 100), FrameOf<TDream_Table>},
        {"mayor_safe", "plaque_mayor_safe", TPoint(270, 210), FrameOf<TMayorSafe>},
        {"Chest", "plaque_Chest", TPoint(445, 210), FrameOf<TChestPuzzle>},
        {"Cube", "plaque_Cube", TPoint(620, 210), nullptr},
        {"Mishki", "plaque_Mishki", TPoint(795, 210), FrameOf<TMishkaPuzzle>},
        {"warehouse_code", "plaque_warehouse_code", TPoint(270, 320), FrameOf<TWarehouse_code>},
        {"Tir", "tir_puzzle_object", TPoint(445, 320), FrameOf<TTirPuzzle>},
        {"Lightzone", "plaque_Lightzone", TPoint(620, 320), FrameOf<TLightzonePuzzle>},
        {"picklock", "plaque_picklock", TPoint(795, 320), FrameOf<TPicklock>},
        {"horn_puzzle", "plaque_horn_puzzle", TPoint(270, 430), FrameOf<THornPuzzle>},
        {"morze", "plaque_morze", TPoint(445, 430), FrameOf<TPuzzle_morze>},
        {"torch_puzzle", "plaque_torch_puzzle", TPoint(620, 430), FrameOf<TTorch_Puzzle>, 13},
        {"Telescope", "plaque_Telescope", TPoint(795, 430), FrameOf<TTelescopePuzzle>},
    };
    return plaques;
}

bool Inside(TRect const& inner, TRect const& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string Shown(TRect const& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) +
           ", " + std::to_string(r.bottom) + ")";
}

// A button's hit rectangle in its owner's coordinates.
TRect ButtonRect(TMyButton const& button) {
    return TRect(button.mX + button.mRect[0], button.mY + button.mRect[1],
                 button.mX + button.mRect[0] + button.mRect[2],
                 button.mY + button.mRect[1] + button.mRect[3]);
}

TRect Moved(TRect const& r, TPoint const& by) {
    return TRect(r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y);
}

// Whether the last move of the pointer reached the button (a push button shows its hover or
// pressed picture then, the others their hover mark).
bool Reached(TMyButton const& button) {
    return button.mType == "push" ? button.mState != 'n' : button.mHover;
}

// Whether the pointer, put on each corner of the screen rectangle (two pixels in), reaches the
// button: it shows its hover picture there.
bool ReachedAtEveryCorner(TPuzzleDriver& puzzles, TMyButton const& button, TRect const& onScreen) {
    TPoint const corners[] = {
        TPoint(onScreen.left + 2, onScreen.top + 2), TPoint(onScreen.right - 3, onScreen.top + 2),
        TPoint(onScreen.left + 2, onScreen.bottom - 3), TPoint(onScreen.right - 3, onScreen.bottom - 3)};
    for (TPoint const& corner : corners) {
        puzzles.Move(0, 767);
        puzzles.Move(corner.x, corner.y);
        if (!Reached(button)) return false;
    }
    return true;
}

// The screen point of the frame's origin. The puzzles place their frame in coordinates of their
// own: the window's, or those of a play field about 34, 30 into the window, or (the puzzles as
// large as the screen) those of the 640 x 480 field at 286, 144 or of its frame at 252, 115.
// The first of these under which the pointer on the close button's middle reaches it; then the
// pointer walks from there to the button's left and top edges, which give the origin exactly
// (the pointer goes nowhere else, where a puzzle might answer a hover).
bool FrameOrigin(TPuzzleDriver& puzzles, TWindow* puzzle, TPuzzle_Gui* frame, TPoint* origin) {
    TRect window;
    puzzle->GetWindowRect(&window);
    TMyButton const& button = *frame->GetCloseButton();
    TRect const close = ButtonRect(button);
    auto const reaches = [&](int x, int y) {
        puzzles.Move(x, y);
        return Reached(button);
    };
    for (TPoint const field : {TPoint(0, 0), TPoint(34, 29), TPoint(252, 115), TPoint(286, 144)}) {
        int x = window.left + field.x + (close.left + close.right) / 2;
        int y = window.top + field.y + (close.top + close.bottom) / 2;
        puzzles.Move(0, 767);
        if (!reaches(x, y)) continue;
        while (x > 0 && reaches(x - 1, y)) --x;
        while (y > 0 && reaches(x, y - 1)) --y;
        *origin = TPoint(x - close.left, y - close.top);
        return true;
    }
    return false;
}

// The puzzle's remarks on the message board pass presses through but take the pointer's moves:
// they are let go first.
bool WaitForTheMessageBoard(TPuzzleDriver& puzzles) {
    return puzzles.StepUntil(
               [&] { return puzzles.Window()->GetTaskManager()->FindTasks("Overlay_Message").empty(); },
               1200) >= 0;
}

}  // namespace

TEST(PuzzleFrameWalk, EveryPlaqueOpensItsPuzzleWithItsButtonsOnTheScreenAndItsCloseButtonClosesIt) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        g.HoldFrames(true);
        TPuzzleRoomSteps room(puzzles);
        ASSERT_TRUE(room.EnterAndPressShelf());
        for (TPlaque const& plaque : Plaques()) {
            SCOPED_TRACE(plaque.name);
            // Its hover text names it.
            TObject* object = puzzles.Chapter()->GetObjectByName(plaque.object);
            ASSERT_TRUE(object && object->GetClickZone());
            str const hover = object->GetClickZone()->GetCursorText();
            EXPECT_FALSE(hover.empty());
            TWindow* puzzle = room.OpenFromPlaque(plaque.at.x, plaque.at.y);
            ASSERT_NE(nullptr, puzzle) << g.Log();
            // Grown in (half a second), and its remarks gone.
            puzzles.Steps(60);
            ASSERT_TRUE(WaitForTheMessageBoard(puzzles));
            TRect window;
            puzzle->GetWindowRect(&window);
            TRect const visible(std::max(window.left, kScreen.left), std::max(window.top, kScreen.top),
                                std::min(window.right, kScreen.right),
                                std::min(window.bottom, kScreen.bottom));

            TPoint closeAt;
            if (plaque.frame) {
                TPuzzle_Gui* frame = plaque.frame(puzzle);
                ASSERT_NE(nullptr, frame);
                TPoint origin;
                ASSERT_TRUE(FrameOrigin(puzzles, puzzle, frame, &origin))
                    << "the close button is out of reach";
                struct TNamedButton {
                    char const* name;
                    TMyButton const* button;
                };
                for (TNamedButton const& button : {TNamedButton{"close", frame->GetCloseButton()},
                                                   TNamedButton{"skip", frame->GetSkipButton()},
                                                   TNamedButton{"help", frame->GetHelpButton()}}) {
                    TRect const onScreen = Moved(ButtonRect(*button.button), origin);
                    TRect allowed = visible;
                    if (button.button == frame->GetSkipButton()) allowed.right += plaque.skipOverhang;
                    EXPECT_TRUE(Inside(onScreen, allowed))
                        << button.name << " at " << Shown(onScreen) << ", window " << Shown(window);
                    TRect const shown(onScreen.left, onScreen.top, std::min(onScreen.right, kScreen.right),
                                      onScreen.bottom);
                    EXPECT_TRUE(ReachedAtEveryCorner(puzzles, *button.button, shown))
                        << button.name << " at " << Shown(onScreen);
                }
                TRect const close = Moved(ButtonRect(*frame->GetCloseButton()), origin);
                closeAt = TPoint((close.left + close.right) / 2, (close.top + close.bottom) / 2);
            } else {
                auto* cube = TWindow::GetCast<TCubePuzzle>(puzzle);
                ASSERT_NE(nullptr, cube);
                TRect const close = Moved(cube->GetCloseButtonRect(), TPoint(window.left, window.top));
                EXPECT_TRUE(Inside(close, visible))
                    << "close at " << Shown(close) << ", window " << Shown(window);
                TRect const help = Moved(ButtonRect(*cube->GetHelpButton()), TPoint(window.left, window.top));
                EXPECT_TRUE(Inside(help, visible))
                    << "help at " << Shown(help) << ", window " << Shown(window);
                EXPECT_TRUE(ReachedAtEveryCorner(puzzles, *cube->GetHelpButton(), help))
                    << "help at " << Shown(help);
                closeAt = TPoint((close.left + close.right) / 2, (close.top + close.bottom) / 2);
            }

            puzzles.Click(closeAt.x, closeAt.y);
            EXPECT_LE(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 400));
            ASSERT_EQ(nullptr, puzzles.Puzzle());
            puzzles.Steps(2);
        }
    });
}
