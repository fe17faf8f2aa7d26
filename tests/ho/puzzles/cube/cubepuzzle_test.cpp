// The cube puzzle played in the sample chapter through the puzzle driver, with the pieces laid
// out by the test: dragged neighbours join within 9 pixels and not at 10, non-neighbours never;
// a drop next to two fitting groups joins all three; the last join reports
// "Cube_puzzle_solved" and closes; the close button closes with nothing stored while pieces can
// still be picked up; a press on overlapping pieces takes the upper one, which stays on top of
// the others while it is held and after; a cube without one piece's picture or its close button's still
// opens, joins and closes; the HUD's hint button and the cube's help button show its help picture over the
// table, and a press hides it. Wherever the puzzle scatters its pieces as it opens, in the sample
// room and over many openings, every piece lies wholly on the table.
#include "puzzles/cube/cubepuzzle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "base/resourcemanager.h"
#include "core/math/color32.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/widgets/image.h"
#include "gamewindow/gamewindow.h"
#include "hints/butterflybutton.h"
#include "hints/hintsystem.h"
#include "ho/support/gamedriver.h"
#include "ho/support/halltutorial.h"
#include "ho/support/puzzledriver.h"
#include "ho/support/puzzleroomsteps.h"
#include "hud/gui.h"
#include "puzzles/frame/puzzleart.h"
#include "puzzles/frame/puzzlehelp.h"
#include "ui/puzzle_button.h"

namespace {

char const* const kSolved = "Action/Chapter/SetGlobalState(Cube_puzzle_solved,yes,)";
char const* const kActivateGameScreen = "Action/GameWindow/ActivateGameScreen(,,)";
int const kWindowX = 176;
int const kWindowY = 86;
// The side of a piece's own cell: its picture is four cells wide and high.
int const kCell = 85;

// Where piece n's own cell lies in the frame of its picture.
TPoint CellOffset(int n) {
    return TPoint(((n - 1) % 4) * kCell, ((n - 1) / 4) * kCell);
}

// Two rows of eight spots at the top of the table, each piece's cell on its own spot, the
// pieces in reverse order: the pictures' corners then lie at least 100 pixels apart, so that
// a drop joins only the piece it is aimed at.
TPoint Spot(int n) {
    int const slot = TCubePuzzle::kFigures - n;
    return TPoint(10 + (slot % 8) * 104, 60 + (slot / 8) * 130);
}

void LayOut(TCubePuzzle& cube) {
    for (int n = 1; n <= TCubePuzzle::kFigures; ++n) {
        TPoint const spot = Spot(n);
        TPoint const cell = CellOffset(n);
        cube.SetFigurePosition(n, static_cast<float>(spot.x - cell.x), static_cast<float>(spot.y - cell.y));
    }
}

// A drag of piece n by its cell's middle so that the piece's place becomes target.
void Drag(TPuzzleDriver& puzzles, TCubePuzzle& cube, int n, TPoint target) {
    TPoint const place = cube.GetFigurePosition(n);
    TPoint const cell = CellOffset(n);
    TPoint const grab(kWindowX + place.x + cell.x + 50, kWindowY + place.y + cell.y + 50);
    puzzles.Move(grab.x, grab.y);
    puzzles.Press(grab.x, grab.y);
    puzzles.Move(grab.x + target.x - place.x, grab.y + target.y - place.y);
    puzzles.Release(grab.x + target.x - place.x, grab.y + target.y - place.y);
}

// The box of a picture's pixels that show at all (alpha above 0), read back from its texture;
// empty (right < left) when none does or it cannot be read.
TRect ShownBox(boost::shared_ptr<TTexture> const& picture) {
    TRect box(INT32_MAX, INT32_MAX, -1, -1);
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (!picture || !picture->Lock(&pixels, &pitch)) return box;
    for (unsigned y = 0; y < picture->GetHeight(); ++y)
        for (unsigned x = 0; x < picture->GetWidth(); ++x) {
            if (pixels[static_cast<size_t>(y) * pitch + x].Alpha() == 0) continue;
            box.left = std::min(box.left, static_cast<int32_t>(x));
            box.top = std::min(box.top, static_cast<int32_t>(y));
            box.right = std::max(box.right, static_cast<int32_t>(x) + 1);
            box.bottom = std::max(box.bottom, static_cast<int32_t>(y) + 1);
        }
    picture->Unlock();
    return box;
}

class CubePlayTest : public ::testing::Test {
protected:
    static TCubePuzzle* OpenCube(TPuzzleDriver& puzzles) {
        auto* cube = puzzles.Open<TCubePuzzle>("Cube");
        if (!cube || puzzles.StepUntil([&] { return cube->IsOpen(); }, 60) <= 0) return nullptr;
        LayOut(*cube);
        return cube;
    }
    static TPoint CloseOnScreen(TCubePuzzle const& cube) {
        TRect const r = cube.GetCloseButton()->GetRect(TDrawSpec(), -1);
        return TPoint(kWindowX + (r.left + r.right) / 2, kWindowY + (r.top + r.bottom) / 2);
    }
    static bool Closed(TPuzzleDriver& puzzles) {
        if (puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80) <= 0) return false;
        puzzles.Steps(2);
        return true;
    }
    TGameDriver game;
};

}  // namespace

TEST_F(CubePlayTest, NeighboursJoinWithinNinePixelsAndNonNeighboursNever) {
    struct Case {
        int still;
        int dragged;
        int dx;
        int dy;
        bool joins;
    };
    Case const cases[] = {
        {1, 2, 9, 9, true},    {1, 5, -9, 9, true},   {6, 7, 0, -9, true}, {1, 2, 10, 0, false},
        {1, 2, 0, -10, false}, {1, 5, -10, 9, false}, {1, 6, 0, 0, false}, {1, 16, 3, 3, false},
    };
    game.RunGame([&](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        ASSERT_TRUE(DismissHallTutorial(g, puzzles.Window()));
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.dragged << " onto " << c.still << " by " << c.dx << "," << c.dy);
            TCubePuzzle* cube = OpenCube(puzzles);
            ASSERT_NE(nullptr, cube);
            EXPECT_EQ(16u, cube->GetFigures().size());
            // The still piece lies where the dragged one comes to rest mid-table, well away
            // from the others.
            TPoint const still(400 - CellOffset(c.dragged).x, 430 - CellOffset(c.dragged).y);
            cube->SetFigurePosition(c.still, static_cast<float>(still.x), static_cast<float>(still.y));
            Drag(puzzles, *cube, c.dragged, TPoint(still.x + c.dx, still.y + c.dy));
            EXPECT_EQ(nullptr, cube->GetHeld());
            if (c.joins) {
                // The dragged piece absorbed the other, which snapped onto its place.
                ASSERT_EQ(15u, cube->GetFigures().size());
                EXPECT_EQ(nullptr, cube->GetFigure(c.still));
                TCubePuzzle::figure const* group = cube->GetFigure(c.dragged);
                ASSERT_NE(nullptr, group);
                ASSERT_EQ(1u, group->sprite->mChildren.size());
                EXPECT_EQ(0.0f, group->sprite->mChildren[0]->mDrawSpec.mMatrix[2].x);
                EXPECT_EQ(TPoint(still.x + c.dx, still.y + c.dy), cube->GetFigurePosition(c.dragged));
                EXPECT_EQ(1.0f, group->sprite->mDrawSpec.mAlpha);
            } else {
                EXPECT_EQ(16u, cube->GetFigures().size());
            }
            puzzles.Click(CloseOnScreen(*cube).x, CloseOnScreen(*cube).y);
            ASSERT_TRUE(Closed(puzzles));
        }
        EXPECT_EQ(0, puzzles.CountMessages(kSolved));
    });
}

TEST_F(CubePlayTest, ADropNextToTwoFittingGroupsJoinsAllThreeAndTheLastJoinSolves) {
    game.RunGame([&](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        ASSERT_TRUE(DismissHallTutorial(g, puzzles.Window()));
        TCubePuzzle* cube = OpenCube(puzzles);
        ASSERT_NE(nullptr, cube);
        // Pieces 1 and 3 lie a few pixels apart low on the table; piece 2 between them fits both.
        cube->SetFigurePosition(1, 200.0f, 326.0f);
        cube->SetFigurePosition(3, 206.0f, 332.0f);
        Drag(puzzles, *cube, 2, TPoint(203, 329));
        ASSERT_EQ(14u, cube->GetFigures().size());
        TCubePuzzle::figure const* group = cube->GetFigure(2);
        ASSERT_NE(nullptr, group);
        EXPECT_EQ(2u, group->sprite->mChildren.size());
        for (int port : {1, 2, 3, 4, 5, 6})
            EXPECT_NE(group->ports.end(), std::find(group->ports.begin(), group->ports.end(), port)) << port;

        // The rest, row by row, each dropped onto the group's place: the group moves under it.
        TPoint const place = cube->GetFigurePosition(2);
        for (int n : {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}) {
            Drag(puzzles, *cube, n, place);
            ASSERT_EQ(static_cast<size_t>(17 - n), cube->GetFigures().size()) << n;
        }
        EXPECT_FALSE(cube->IsSolved());
        Drag(puzzles, *cube, 16, place);
        EXPECT_EQ(1u, cube->GetFigures().size());
        EXPECT_TRUE(cube->IsSolved());
        EXPECT_TRUE(cube->IsClosing());
        ASSERT_TRUE(Closed(puzzles));
        EXPECT_EQ(1, puzzles.CountMessages(kSolved));
        EXPECT_EQ("yes", puzzles.State("Cube_puzzle_solved"));
        EXPECT_EQ(0, puzzles.CountMessages("Action/Chapter/SetGlobalState(Blank_puzzle,yes,)"));
    });
}

TEST_F(CubePlayTest, TheCloseButtonStoresNothingAndPiecesCanStillBePickedUpWhileItCloses) {
    game.RunGame([&](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        ASSERT_TRUE(DismissHallTutorial(g, puzzles.Window()));
        TCubePuzzle* cube = OpenCube(puzzles);
        ASSERT_NE(nullptr, cube);
        EXPECT_EQ(1, puzzles.CountScripts("HintSystemActive(false);"));
        EXPECT_EQ(1, puzzles.CountScripts(
                         "Overlay_Message(\"Final Puzzle Text Here.\",3000,true);coroutine.yield();"));
        EXPECT_FLOAT_EQ(0.7f, puzzles.Backdrop()->GetAlpha());
        // A press with no move over the window before it: the piece follows the pointer from
        // the press.
        TPoint const from = cube->GetFigurePosition(12);
        TPoint const grab = Spot(12);
        puzzles.Press(kWindowX + grab.x + 50, kWindowY + grab.y + 50);
        puzzles.Move(kWindowX + grab.x + 80, kWindowY + grab.y + 70);
        puzzles.Release(kWindowX + grab.x + 80, kWindowY + grab.y + 70);
        EXPECT_EQ(TPoint(from.x + 30, from.y + 20), cube->GetFigurePosition(12));

        TPoint const close = CloseOnScreen(*cube);
        puzzles.Click(close.x, close.y);
        EXPECT_TRUE(cube->IsClosing());
        puzzles.Step();
        // A piece is picked up while it closes; the close button does nothing more.
        TPoint const spot = Spot(9);
        puzzles.Press(kWindowX + spot.x + 50, kWindowY + spot.y + 50);
        ASSERT_NE(nullptr, cube->GetHeld());
        EXPECT_EQ(9, cube->GetHeld()->id);
        puzzles.Release(kWindowX + spot.x + 50, kWindowY + spot.y + 50);
        puzzles.Click(close.x, close.y);
        ASSERT_TRUE(Closed(puzzles));
        EXPECT_EQ(0, puzzles.CountMessages(kSolved));
        EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
        EXPECT_EQ("", puzzles.State("Cube_puzzle_solved"));
        EXPECT_EQ(1, puzzles.CountScripts("HintSystemActive(true);"));

        // The next opening scatters all sixteen again.
        cube = puzzles.Open<TCubePuzzle>("Cube");
        ASSERT_NE(nullptr, cube);
        EXPECT_EQ(16u, cube->GetFigures().size());
        for (int n = 1; n <= 16; ++n) {
            TPoint const p = cube->GetFigurePosition(n);
            EXPECT_TRUE(p.x >= 0 && p.x < 500 && p.y >= 0 && p.y < 100) << n;
        }
    });
}

TEST_F(CubePlayTest, APressOnOverlappingPiecesTakesTheUpperOneAndTheHeldPieceIsDrawnOnTop) {
    game.RunGame([&](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        ASSERT_TRUE(DismissHallTutorial(g, puzzles.Window()));
        TCubePuzzle* cube = OpenCube(puzzles);
        ASSERT_NE(nullptr, cube);
        // Where each piece lies in the drawing order among the pieces on the table.
        auto const drawn = [&](int n) {
            auto const& children = cube->GetFigure(n)->sprite->mParent->mChildren;
            return std::find(children.begin(), children.end(), cube->GetFigure(n)->sprite) - children.begin();
        };
        auto const onTop = [&](int n) {
            for (int other = 1; other <= TCubePuzzle::kFigures; ++other)
                if (other != n && drawn(other) > drawn(n)) return false;
            return n == cube->GetFigures().back().id;
        };
        // Two pieces that are no neighbours, their cells overlapping by half: 11 was laid
        // later, so it lies over 1 (the first piece made, under all the others).
        cube->SetFigurePosition(1, 300.0f, 400.0f);
        cube->SetFigurePosition(11, 350.0f - CellOffset(11).x, 420.0f - CellOffset(11).y);
        ASSERT_GT(drawn(11), drawn(1));
        TPoint const overlap(kWindowX + 375, kWindowY + 450);

        // The first press takes 11; then 1, picked up where it lies alone and dropped back,
        // has come over 11, and the next press on the overlap takes 1.
        for (int const moves : {11, 1}) {
            SCOPED_TRACE(moves);
            int const under = moves == 1 ? 11 : 1;
            if (moves == 1) {
                puzzles.Press(kWindowX + 320, kWindowY + 420);
                ASSERT_NE(nullptr, cube->GetHeld());
                EXPECT_EQ(1, cube->GetHeld()->id);
                EXPECT_TRUE(onTop(1));
                puzzles.Release(kWindowX + 320, kWindowY + 420);
                EXPECT_TRUE(onTop(1));
            }
            TPoint const still = cube->GetFigurePosition(under);
            TPoint const from = cube->GetFigurePosition(moves);
            puzzles.Move(overlap.x, overlap.y);
            puzzles.Press(overlap.x, overlap.y);
            ASSERT_NE(nullptr, cube->GetHeld());
            EXPECT_EQ(moves, cube->GetHeld()->id);
            puzzles.Move(overlap.x + 30, overlap.y + 20);
            EXPECT_TRUE(onTop(moves));
            puzzles.Release(overlap.x + 30, overlap.y + 20);
            EXPECT_EQ(TPoint(from.x + 30, from.y + 20), cube->GetFigurePosition(moves));
            EXPECT_EQ(still, cube->GetFigurePosition(under));
            // Back where it lay, for the next round.
            cube->SetFigurePosition(moves, static_cast<float>(from.x), static_cast<float>(from.y));
        }
        // The held piece rose among the pieces only: the help button and its picture stay above.
        auto const& children = cube->GetFigure(1)->sprite->mParent->mChildren;
        EXPECT_EQ(cube->GetHelp()->GetSprite(), children.back());
        EXPECT_EQ(16u, cube->GetFigures().size());
        puzzles.Click(CloseOnScreen(*cube).x, CloseOnScreen(*cube).y);
        ASSERT_TRUE(Closed(puzzles));
    });
}

TEST_F(CubePlayTest, ACubeWithoutAPiecesOrItsCloseButtonsPictureOpensJoinsAndCloses) {
    game.RunGame([&](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        ASSERT_TRUE(DismissHallTutorial(g, puzzles.Window()));
        ResGroup* group = TResourceManager::GetInstance()->GetResGroup("Cube");
        ASSERT_NE(nullptr, group);
        group->mResources.erase("fig7");
        group->mResources.erase("zoom_close_button");
        TCubePuzzle* cube = OpenCube(puzzles);
        ASSERT_NE(nullptr, cube);
        EXPECT_NE(std::string::npos, g.Log().find("no picture \"fig7\"")) << g.Log();
        EXPECT_NE(std::string::npos, g.Log().find("no picture \"zoom_close_button\"")) << g.Log();
        // Nothing picks the invisible piece up, but a neighbour dropped by it joins it.
        TPoint const spot = Spot(7);
        puzzles.Press(kWindowX + spot.x + 50, kWindowY + spot.y + 50);
        EXPECT_EQ(nullptr, cube->GetHeld());
        puzzles.Release(kWindowX + spot.x + 50, kWindowY + spot.y + 50);
        Drag(puzzles, *cube, 6, cube->GetFigurePosition(7));
        EXPECT_EQ(15u, cube->GetFigures().size());
        EXPECT_EQ(nullptr, cube->GetFigure(7));
        // The close button without its picture still answers in the table's top-right corner
        // (the table is 840 pixels wide), and only there.
        puzzles.Click(kWindowX + 840 - 60, kWindowY + 24);
        EXPECT_FALSE(cube->IsClosing());
        puzzles.Click(kWindowX + 840 - 24, kWindowY + 24);
        EXPECT_TRUE(cube->IsClosing());
        ASSERT_TRUE(Closed(puzzles));
        EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
    });
}

TEST_F(CubePlayTest, TheHintButtonAndTheHelpButtonShowTheHelpPictureOverTheTableAndAPressHidesIt) {
    game.RunGame([&](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        ASSERT_TRUE(DismissHallTutorial(g, puzzles.Window()));
        THintSystem* hints = puzzles.Window()->GetGui()->GetHintSystem();
        ASSERT_NE(nullptr, hints);
        TCubePuzzle* cube = OpenCube(puzzles);
        ASSERT_NE(nullptr, cube);
        ASSERT_EQ(cube->GetHelp(), hints->GetPuzzleListener());
        // A point of the help card's paper, low on the table where no piece lies.
        TPoint const paper(kWindowX + TCubePuzzle::kHelpX + 40, kWindowY + TCubePuzzle::kHelpY + 400);
        auto const isPaper = [&] {
            g.DrawFrame();
            uint32_t const p = g.Pixel(paper.x, paper.y);
            int const r = static_cast<int>(p >> 16), gr = static_cast<int>((p >> 8) & 0xFF),
                      b = static_cast<int>(p & 0xFF);
            return std::abs(r - 232) <= 6 && std::abs(gr - 218) <= 6 && std::abs(b - 184) <= 6;
        };
        auto const shown = [&] { return cube->GetHelp()->GetState() == "UpWait"; };
        auto const hidden = [&] { return cube->GetHelp()->IsHidden(); };
        g.DrawFrame();
        uint32_t const table = g.Pixel(paper.x, paper.y);
        EXPECT_FALSE(isPaper());

        // The hint button has charged: a press on it shows the cube's help and gives no hint.
        hints->GetButton()->SetActive(true);
        puzzles.Steps(2);
        puzzles.Forget();
        puzzles.Click(94, 30);
        ASSERT_LT(0, puzzles.StepUntil(shown, 120));
        EXPECT_TRUE(isPaper());
        EXPECT_EQ(0, puzzles.CountScripts(THintSystem::kNotActiveScript));
        // As over the framed puzzles, the first press on the table only clears the hint
        // button's mark, the next hides the picture; neither moves a piece.
        TPoint const spot = Spot(9);
        TPoint const before = cube->GetFigurePosition(9);
        puzzles.Click(kWindowX + spot.x + 50, kWindowY + spot.y + 50);
        puzzles.Steps(2);
        EXPECT_TRUE(shown());
        EXPECT_FALSE(cube->GetHelp()->IsOpenedByHintButton());
        puzzles.Click(kWindowX + spot.x + 50, kWindowY + spot.y + 50);
        ASSERT_LT(0, puzzles.StepUntil(hidden, 120));
        EXPECT_EQ(nullptr, cube->GetHeld());
        EXPECT_EQ(before, cube->GetFigurePosition(9));
        g.DrawFrame();
        EXPECT_EQ(table, g.Pixel(paper.x, paper.y));

        // The cube's own help button, on the screen in the table's bottom-left corner, shows it
        // and hides it again.
        TPuzzle_Button const& button = *cube->GetHelpButton();
        TPoint const onButton(kWindowX + button.mX + button.mRect[0] + button.mRect[2] / 2,
                              kWindowY + button.mY + button.mRect[1] + button.mRect[3] / 2);
        EXPECT_TRUE(onButton.x > 0 && onButton.x < 1024 && onButton.y > 0 && onButton.y < 768);
        puzzles.Click(onButton.x, onButton.y);
        ASSERT_LT(0, puzzles.StepUntil(shown, 120));
        EXPECT_TRUE(isPaper());
        puzzles.Click(onButton.x, onButton.y);
        ASSERT_LT(0, puzzles.StepUntil(hidden, 120));
        EXPECT_FALSE(isPaper());

        // It closes with its help gone from the hint system.
        puzzles.Click(CloseOnScreen(*cube).x, CloseOnScreen(*cube).y);
        ASSERT_TRUE(Closed(puzzles));
        EXPECT_EQ(nullptr, hints->GetPuzzleListener());
    });
}

TEST_F(CubePlayTest, EveryPieceStartsWhollyOnTheTableWhereverItIsScattered) {
    game.RunGame([&](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        boost::shared_ptr<TTexture> const table = TPuzzleArt::Picture("Cube", "cube_bg");
        ASSERT_TRUE(table);
        int const tableWidth = static_cast<int>(table->GetWidth());
        int const tableHeight = static_cast<int>(table->GetHeight());
        // The pieces' pictures, read back: what of each shows, and whether it stays on the table
        // at the farthest corner the scattering reaches (499, 99).
        TRect shown[TCubePuzzle::kFigures + 1];
        for (int n = 1; n <= TCubePuzzle::kFigures; ++n) {
            shown[n] = ShownBox(TPuzzleArt::Picture("Cube", str::getFormatted("fig%d", n)));
            ASSERT_LT(shown[n].left, shown[n].right) << n;
            EXPECT_LE(499 + shown[n].right, tableWidth) << n;
            EXPECT_LE(99 + shown[n].bottom, tableHeight) << n;
        }

        // Opened from the puzzle room's plaque, then again and again: each opening scatters the
        // sixteen anew, each wholly on the table.
        TPuzzleRoomSteps room(puzzles);
        ASSERT_TRUE(room.EnterAndPressShelf());
        TCubePuzzle* cube = room.OpenFromPlaque<TCubePuzzle>(620, 210);
        for (int opening = 0; opening < 20; ++opening) {
            SCOPED_TRACE(opening);
            ASSERT_NE(nullptr, cube) << g.Log();
            ASSERT_LT(0, puzzles.StepUntil([&] { return cube->IsOpen(); }, 60));
            ASSERT_EQ(16u, cube->GetFigures().size());
            for (int n = 1; n <= TCubePuzzle::kFigures; ++n) {
                TPoint const at = cube->GetFigurePosition(n);
                EXPECT_GE(at.x + shown[n].left, 0) << n;
                EXPECT_GE(at.y + shown[n].top, 0) << n;
                EXPECT_LE(at.x + shown[n].right, tableWidth) << n << " at " << at.x;
                EXPECT_LE(at.y + shown[n].bottom, tableHeight) << n << " at " << at.y;
            }
            puzzles.Click(CloseOnScreen(*cube).x, CloseOnScreen(*cube).y);
            ASSERT_TRUE(Closed(puzzles));
            cube = puzzles.Open<TCubePuzzle>("Cube");
        }
    });
}
