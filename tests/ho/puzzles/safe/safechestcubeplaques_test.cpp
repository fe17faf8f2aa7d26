// The puzzle room's plaques of the safe, the chest and the cube, played headless: each opens
// its puzzle over the room (the safe with the sample code "729", which the supply shelf also
// sets), and each puzzle's own close button gives the room back; the shelf's fingerprint powder
// goes to the bag and, used on the safe, lets "729" open it.
//
// Screenshots of a real window: run this test under Xvfb with SDL_VIDEODRIVER=x11 and
// VELMORA_SCREENSHOT_DIR naming a folder; ImageMagick's "import" then takes the X screen with
// each open puzzle as "<puzzle>.png". (Frames are read back only from the offscreen driver.)
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "core/sprite/sprite.h"
#include "gamewindow/gamewindow.h"
#include "ho/support/gamedriver.h"
#include "ho/support/halltutorial.h"
#include "ho/support/puzzledriver.h"
#include "hud/gui.h"
#include "puzzles/chest/chestpuzzle.h"
#include "puzzles/cube/cubepuzzle.h"
#include "puzzles/safe/mayorsafe.h"
#include "scene/chapter.h"
#include "scene/scene.h"

namespace {

bool PlaquesReadFrames() {
    char const* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::string(driver) == "offscreen";
}

// The X screen into dir/<name>.png, by "import -window root <file>" (no shell).
bool PlaquesScreenshot(std::string const& name) {
    char const* dir = std::getenv("VELMORA_SCREENSHOT_DIR");
    if (!dir) return true;
    std::string const path = std::string(dir) + "/" + name + ".png";
    char const* const args[] = {"import", "-window", "root", path.c_str(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "import", nullptr, nullptr, const_cast<char* const*>(args), environ) != 0)
        return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string PlaquesRoomNow(TPuzzleDriver& puzzles) {
    TScene* scene = puzzles.Chapter() ? puzzles.Chapter()->GetCurrentScene() : nullptr;
    return scene ? scene->GetName().c_str() : "";
}

// The puzzle room entered once the hall's first-visit tutorial has gone.
bool PlaquesEnterRoom(TGameDriver& g, TPuzzleDriver& puzzles) {
    if (!puzzles.EnterChapter() || !DismissHallTutorial(g, puzzles.Window())) return false;
    g.RunCommander("SetScene('puzzles')");
    for (int i = 0; i < 100 && PlaquesRoomNow(puzzles) != "puzzles"; ++i) g.Turn();
    g.Turns(20);
    return PlaquesRoomNow(puzzles) == "puzzles";
}

struct Plaque {
    char const* puzzle;
    TPoint plaque;
    // Where the open puzzle covers the room.
    TPoint covered;
    // Screen point of the puzzle's close button.
    std::function<TPoint(TWindow*)> close;
    std::function<bool(TWindow*)> open;
};

}  // namespace

TEST(SafeChestCubePlaquesPlayTest, EachPlaqueOpensItsPuzzleOverTheRoomAndItsCloseGivesTheRoomBack) {
    TPoint const frameClose(254 + 636 + 14, 115 + 16 + 14);
    Plaque const plaques[] = {
        {"mayor_safe", TPoint(270, 210), TPoint(600, 450), [&](TWindow*) { return frameClose; },
         [](TWindow* w) {
             return TWindow::GetCast<TMayorSafe>(w) && TWindow::GetCast<TMayorSafe>(w)->IsOpen();
         }},
        {"Chest", TPoint(445, 210), TPoint(600, 450), [&](TWindow*) { return frameClose; },
         [](TWindow* w) {
             return TWindow::GetCast<TChestPuzzle>(w) && TWindow::GetCast<TChestPuzzle>(w)->IsOpen();
         }},
        {"Cube", TPoint(620, 210), TPoint(600, 450),
         [](TWindow* w) {
             TRect const r = TWindow::GetCast<TCubePuzzle>(w)->GetCloseButton()->GetRect(TDrawSpec(), -1);
             return TPoint(176 + (r.left + r.right) / 2, 86 + (r.top + r.bottom) / 2);
         },
         [](TWindow* w) {
             return TWindow::GetCast<TCubePuzzle>(w) && TWindow::GetCast<TCubePuzzle>(w)->IsOpen();
         }},
    };
    TGameDriver game;
    game.RunGame([&](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(PlaquesEnterRoom(g, puzzles));

        for (Plaque const& p : plaques) {
            SCOPED_TRACE(p.puzzle);
            g.DrawFrame();
            uint32_t const before = g.Pixel(p.covered.x, p.covered.y);
            g.Click(p.plaque.x, p.plaque.y);
            g.Turns(3);
            TWindow* puzzle = puzzles.Puzzle();
            ASSERT_NE(nullptr, puzzle) << g.Log();
            EXPECT_STREQ(p.puzzle, puzzle->GetName().c_str());
            ASSERT_LT(0, puzzles.StepUntil([&] { return p.open(puzzle); }, 80));
            g.DrawFrame();
            if (PlaquesReadFrames()) {
                EXPECT_NE(before, g.Pixel(p.covered.x, p.covered.y));
            }
            EXPECT_TRUE(PlaquesScreenshot(p.puzzle));

            TPoint const close = p.close(puzzle);
            puzzles.Click(close.x, close.y);
            ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 120));
            puzzles.Steps(2);
            EXPECT_EQ("puzzles", PlaquesRoomNow(puzzles));
        }
        EXPECT_EQ("729", puzzles.State("puzzle.safe.code_digit"));
        EXPECT_EQ(0, puzzles.CountMessages("Action/Chapter/SetGlobalState(sundukpuzzle,solved,)"));
        EXPECT_EQ(0, puzzles.CountMessages("Action/Chapter/SetGlobalState(Cube_puzzle_solved,yes,)"));
    });
}

TEST(SafeChestCubePlaquesPlayTest, TheShelfsPowderShowsTheSafesPrintsAndTheSampleCodeOpensIt) {
    TGameDriver game;
    game.RunGame([&](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(PlaquesEnterRoom(g, puzzles));
        TGui& gui = *puzzles.Window()->GetGui();
        EXPECT_FALSE(gui.IsItemInInventory("powder_box"));
        g.Click(955, 300);
        g.Turns(3);
        EXPECT_TRUE(gui.IsItemInInventory("powder_box"));
        EXPECT_EQ("729", puzzles.State("puzzle.safe.code_digit"));

        g.Click(270, 210);
        g.Turns(3);
        auto* safe = TWindow::GetCast<TMayorSafe>(puzzles.Puzzle());
        ASSERT_NE(nullptr, safe);
        ASSERT_LT(0, puzzles.StepUntil([&] { return safe->IsOpen(); }, 80));
        EXPECT_FALSE(safe->ArePrintsSeen());

        // The powder, taken from the bag, pressed onto the safe's panel.
        puzzles.PutInHand("powder_box");
        puzzles.Click(288 + 200, 144 + 400);
        puzzles.Steps(3);
        EXPECT_TRUE(safe->ArePrintsSeen());
        EXPECT_EQ("yes", puzzles.State("prints.seen"));
        EXPECT_FALSE(gui.IsItemInInventory("powder_box"));

        for (int key : {7, 2, 9}) {
            TVec2 const centre = safe->GetKeyCentre(key);
            puzzles.Click(288 + static_cast<int>(centre.x), 144 + static_cast<int>(centre.y));
            puzzles.Step();
        }
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 200));
        puzzles.Steps(2);
        EXPECT_EQ("solved", puzzles.State("puzzle.safe"));
        EXPECT_EQ("yes", puzzles.State("Blank_puzzle"));
        EXPECT_EQ("puzzles", PlaquesRoomNow(puzzles));
    });
}
