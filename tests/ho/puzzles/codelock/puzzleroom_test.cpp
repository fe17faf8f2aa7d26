// The sample's puzzle room played headless: the hall's door leads there, the room list offers
// it, and the code-lock plaque opens the lock over the room with the code "1867" (the year on the
// hall's painting); solved, the plaque shows its "Solved" plate.
//
// A screenshot of a real window: run this test under Xvfb with SDL_VIDEODRIVER=x11 and
// VELMORA_SCREENSHOT naming a picture file; ImageMagick's "import" then takes the X screen with
// the open lock. (Frames are read back only from the offscreen driver.)
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "core/sprite/sprite.h"
#include "gamewindow/gamewindow.h"
#include "ho/support/gamedriver.h"
#include "ho/support/puzzledriver.h"
#include "hud/gui.h"
#include "hud/roomlist.h"
#include "puzzles/codelock/warehouse_code.h"
#include "scene/chapter.h"
#include "scene/scene.h"

namespace {

bool PuzzleRoomReadsFrames() {
    char const* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::string(driver) == "offscreen";
}

// The X screen into the file, by "import -window root <file>" (no shell).
bool PuzzleRoomScreenshot(char const* path) {
    char const* const args[] = {"import", "-window", "root", path, nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "import", nullptr, nullptr, const_cast<char* const*>(args), environ) != 0)
        return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string RoomNow(TPuzzleDriver& puzzles) {
    TScene* scene = puzzles.Chapter() ? puzzles.Chapter()->GetCurrentScene() : nullptr;
    return scene ? scene->GetName().c_str() : "";
}

}  // namespace

TEST(PuzzleRoomPlayTest, TheHallsDoorLeadsToThePuzzleRoomWhoseCodeLockPlaqueOpensTheLock) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        ASSERT_EQ("hall", RoomNow(puzzles));
        TRoomList* rooms = puzzles.Window()->GetGui()->GetRoomList();
        ASSERT_NE(nullptr, rooms);
        EXPECT_EQ(1u, rooms->GetRoomList().count("puzzles"));

        uint32_t const before = g.Pixel(300, 320);
        // The door at the hall's top right.
        g.Click(945, 115);
        for (int i = 0; i < 200 && RoomNow(puzzles) != "puzzles"; ++i) g.Turn();
        ASSERT_EQ("puzzles", RoomNow(puzzles));
        g.Turns(100);

        // The code-lock plaque.
        g.Click(270, 320);
        g.Turns(3);
        auto* lock = TWindow::GetCast<TWarehouse_code>(puzzles.Puzzle());
        ASSERT_NE(nullptr, lock) << g.Log();
        // The year on the hall's painting.
        EXPECT_EQ("1867", puzzles.State("puzzle.warehouse_code.code_digit"));
        EXPECT_EQ(1, lock->GetCodeDigit(0));
        EXPECT_EQ(7, lock->GetCodeDigit(3));
        ASSERT_LT(0, puzzles.StepUntil([&] { return lock->IsOpen(); }, 60));
        g.DrawFrame();
        if (PuzzleRoomReadsFrames()) {
            // The lock's panel covers the plaque; the frame's border lies around it.
            EXPECT_NE(before, g.Pixel(300, 320));
            EXPECT_NE(g.Pixel(270, 320), g.Pixel(258, 119));
        }
        if (char const* path = std::getenv("VELMORA_SCREENSHOT")) {
            EXPECT_TRUE(PuzzleRoomScreenshot(path));
        }

        // Typed right, the lock solves and the room is back.
        for (int digit : {1, 8, 6, 7}) {
            TPoint const place = lock->GetKeyPlace(digit);
            puzzles.Click(288 + place.x + 36, 144 + place.y + 23);
        }
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 400));
        puzzles.Steps(2);
        EXPECT_EQ("solved", puzzles.State("puzzle.warehouse_code.condition"));
        EXPECT_EQ("puzzles", RoomNow(puzzles));
        // Its plaque turns to "Solved": the brass plate shows over it.
        EXPECT_NE(-1, puzzles.StepUntil(
                          [&] {
                              boost::shared_ptr<TSprite> const plate =
                                  puzzles.Chapter()->GetPic("plate_warehouse_code");
                              return plate && plate->mVisible;
                          },
                          100));
    });
}
