// The sample's puzzle room played headless: the hall's door leads there, the room list offers
// it, and the code-lock plaque opens the lock over the room with the code "1867" (the year on the
// hall's painting); solved, the plaque shows its "Solved" plate. The supply shelf tells on the
// message board what it gave: all of its items on the first press when the bag has room for them
// beside what can still be found, nothing more on the next, one item or several once the puzzles
// have used them, and that it keeps the rest when the bag has no room; the board and its text lie
// inside the picture.
//
// A screenshot of a real window: run this test under Xvfb with SDL_VIDEODRIVER=x11 and
// VELMORA_SCREENSHOT naming a picture file; ImageMagick's "import" then takes the X screen with
// the open lock. (Frames are read back only from the offscreen driver.)
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/sprite/sprite.h"
#include "effects/fx_screen.h"
#include "gamewindow/gamewindow.h"
#include "gamewindow/taskmanager.h"
#include "ho/support/gamedriver.h"
#include "ho/support/puzzledriver.h"
#include "ho/support/puzzleroomsteps.h"
#include "hud/gui.h"
#include "hud/roomlist.h"
#include "puzzles/codelock/warehouse_code.h"
#include "scene/chapter.h"
#include "scene/scene.h"
#include "tasks/idtask.h"
#include "tasks/messagetask.h"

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

// The newest message board of the chapter; null when none shows.
TMessageTask* PuzzleRoomNewestBoard(TPuzzleDriver& puzzles) {
    TTaskManager* tasks = puzzles.Window()->GetTaskManager();
    std::vector<TIDTask*> const boards =
        tasks ? tasks->FindTasks("Overlay_Message") : std::vector<TIDTask*>();
    return boards.empty() ? nullptr : dynamic_cast<TMessageTask*>(boards.back());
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

TEST(PuzzleRoomPlayTest, TheShelfTellsWhatItGaveOnTheMessageBoardInsideThePicture) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        TGui* gui = puzzles.Window()->GetGui();
        // The key used on the study's door, the lantern hung in the cellar and the floor's three
        // table pieces on the table: nothing more can come from finds, so the bag has room for
        // everything the shelf holds.
        for (char const* state :
             {"bg3.puzzle.piece.3.state", "bg3.puzzle.piece.8.state", "bg3.puzzle.piece.13.state"})
            puzzles.Chapter()->SetGlobalState(state, "1");
        puzzles.Chapter()->SetGlobalState("door.open", "yes");
        puzzles.Chapter()->SetGlobalState("cellar.light", "on");
        TPuzzleRoomSteps room(puzzles);
        ASSERT_TRUE(room.EnterAndPressShelf());

        // Drawn: the white text on the newest board, clear of the board's rounded ends, and no
        // caption of the room's effect layer beside the HUD.
        auto const expectTextOnTheBoard = [&](TMessageTask* board) {
            ASSERT_LT(0, puzzles.StepUntil([&] { return board->GetState() == TMessageTask::kShowing; }, 100));
            g.DrawFrame();
            int width = 0;
            int height = 0;
            std::vector<uint32_t> const frame = g.ReadFrame(&width, &height);
            ASSERT_EQ(1024, width);
            int const boardLeft = static_cast<int>(TMessageTask::kBoardLeft);
            int textLeft = width;
            int textRight = -1;
            for (int y = 0; y < static_cast<int>(TMessageTask::kBoardHeight); ++y)
                for (int x = boardLeft; x < width; ++x) {
                    uint32_t const p = frame[static_cast<size_t>(y) * width + x];
                    if ((p >> 16) > 0xE0 && ((p >> 8) & 0xFF) > 0xE0 && (p & 0xFF) > 0xE0) {
                        textLeft = std::min(textLeft, x);
                        textRight = std::max(textRight, x);
                    }
                }
            ASSERT_LE(textLeft, textRight);
            EXPECT_GE(textLeft, boardLeft + 12);
            EXPECT_LE(textRight, width - 12);
            EXPECT_FALSE(puzzles.Window()->GetSceneEffects()->GetSprite("shelf_caption"));
        };

        // The first press gives all eleven items and names them all.
        TMessageTask* board = PuzzleRoomNewestBoard(puzzles);
        ASSERT_NE(nullptr, board) << g.Log();
        str const all = TMessageTask::LabelText("shelf_gave_all");
        EXPECT_EQ(all, board->GetText());
        for (char const* item : {"Fingerprint powder", "Bullets", "Handle of the claw machine", "Horn",
                                 "Torch", "Outer ring", "Piece of the garden path"})
            EXPECT_NE(std::string::npos, std::string(all.c_str()).find(item)) << item;
        expectTextOnTheBoard(board);

        // Each further press tells what it gave since: nothing; the one item a puzzle used; that
        // several came back.
        struct Case {
            std::vector<char const*> used;
            char const* label;
        } const cases[] = {
            {{}, "shelf_nothing"},
            {{"powder_box"}, "shelf_gave_powder_box"},
            {{"Torch"}, "shelf_gave_torch"},
            {{"disk2", "Bullets"}, "shelf_gave_several"},
        };
        for (Case const& c : cases) {
            SCOPED_TRACE(c.label);
            for (char const* item : c.used) gui->RemoveObjectFromInventory(item);
            g.Click(950, 300);
            g.Turns(3);
            board = PuzzleRoomNewestBoard(puzzles);
            ASSERT_NE(nullptr, board);
            EXPECT_EQ(TMessageTask::LabelText(c.label), board->GetText());
            EXPECT_EQ(std::string::npos, std::string(board->GetText().c_str()).find("Not_String"));
            for (char const* item : c.used) EXPECT_TRUE(gui->IsItemInInventory(item)) << item;
        }
        EXPECT_EQ("From the shelf: Fingerprint powder.",
                  std::string(TMessageTask::LabelText("shelf_gave_powder_box").c_str()));

        // The floor's pieces off the table again, so three finds can still come: the powder, used
        // once more, stays on the shelf, which says it keeps it.
        for (char const* state :
             {"bg3.puzzle.piece.3.state", "bg3.puzzle.piece.8.state", "bg3.puzzle.piece.13.state"})
            puzzles.Chapter()->SetGlobalState(state, "");
        gui->RemoveObjectFromInventory("powder_box");
        g.Click(950, 300);
        g.Turns(3);
        board = PuzzleRoomNewestBoard(puzzles);
        ASSERT_NE(nullptr, board);
        EXPECT_EQ(TMessageTask::LabelText("shelf_kept_rest"), board->GetText());
        EXPECT_FALSE(gui->IsItemInInventory("powder_box"));
        expectTextOnTheBoard(board);
    });
}
