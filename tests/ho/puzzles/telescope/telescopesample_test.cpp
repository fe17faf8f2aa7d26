// Both telescopes in the running sample: the puzzle room's plaques open them, its supply shelf lets
// the telescope be solved, the dream telescope's room change lands in "bg4"; and a chapter
// without the room picture and the knobs' click opens and closes both with log lines.
#include <gtest/gtest.h>

#include <string>

#include "base/resourcemanager.h"
#include "gamewindow/gamewindow.h"
#include "ho/support/gamedriver.h"
#include "ho/support/puzzledriver.h"
#include "puzzles/frame/coordprovider.h"
#include "puzzles/telescope/dreamtelescope.h"
#include "puzzles/telescope/telescopepuzzle.h"
#include "scene/chapter.h"
#include "scene/object.h"
#include "scene/scene.h"

namespace {

TPoint const kViewOnScreen(288 + 100, 144 + 100);
TPoint const kCloseOnScreen(254 + 636 + 14, 115 + 16 + 14);

// After a second, as a player would: the room takes a click on an object only once the one before has
// settled.
void ClickObject(TPuzzleDriver& puzzles, char const* name) {
    // Eighty steps of 13 ms are about 1.04 seconds.
    puzzles.Steps(80);
    // The name must belong to an object of the chapter, as the lookup's result is used unchecked.
    // The click goes to the middle of its click zone, cut to whole pixels.
    TVec2 const middle = puzzles.Chapter()->GetObjectByName(name)->GetClickZonePos(true);
    puzzles.Click(static_cast<int>(middle.x), static_cast<int>(middle.y));
    puzzles.Steps(3);
}

}  // namespace

TEST(TelescopeSamplePlayTest, ThePuzzleRoomsPlaquesOpenBothTelescopesAndTheDreamOneLeadsToBg4) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        g.RunCommander("FadeAndSetScene('puzzles')");
        // Compared with -1 and not 0, so a room that is already current at the first look passes
        // too.
        ASSERT_NE(
            -1, puzzles.StepUntil(
                    [&] { return puzzles.Chapter()->GetCurrentScene()->GetName() == str("puzzles"); }, 200));
        puzzles.Steps(60);  // the room fades in

        ClickObject(puzzles, "plaque_Telescope");
        auto* telescope = TWindow::GetCast<TTelescopePuzzle>(puzzles.Puzzle());
        ASSERT_NE(nullptr, telescope);
        ASSERT_LT(0, puzzles.StepUntil([&] { return telescope->IsOpen(); }, 60));
        // Exactly on the target, yet the press must not solve: the paper has not been seen in this
        // chapter so far.
        telescope->GetProvider()->SetCoord(TVec2(100, 190));
        puzzles.Click(kViewOnScreen.x, kViewOnScreen.y);
        EXPECT_FALSE(telescope->IsSolved());
        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
        puzzles.Steps(3);

        ClickObject(puzzles, "supply_shelf");
        // The shelf sets the same state that the telescope's own tests write directly, so this
        // ties the room's object to the puzzle's condition.
        EXPECT_EQ("true", puzzles.State("chestzoom.paper.seen"));
        ClickObject(puzzles, "plaque_Telescope");
        // The earlier pointer belonged to a window that has closed, so the new one is fetched
        // before anything is read from it.
        telescope = TWindow::GetCast<TTelescopePuzzle>(puzzles.Puzzle());
        ASSERT_NE(nullptr, telescope);
        ASSERT_LT(0, puzzles.StepUntil([&] { return telescope->IsOpen(); }, 60));
        // The aim at 100 was stored by the unsolved close. The press that follows therefore solves
        // without the knobs being set again.
        EXPECT_NEAR(100.0f, telescope->GetProvider()->GetCoord().x, 0.01f);
        puzzles.Click(kViewOnScreen.x, kViewOnScreen.y);
        EXPECT_TRUE(telescope->IsSolved());
        // This press hides the picture and, the puzzle being solved, starts the close as well.
        puzzles.Click(kViewOnScreen.x, kViewOnScreen.y);
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
        puzzles.Steps(3);
        EXPECT_EQ("solved", puzzles.State("Telescope_puzzle_solved"));

        ClickObject(puzzles, "plaque_Dream_Telescope");
        auto* dream = TWindow::GetCast<TDreamTelescope>(puzzles.Puzzle());
        ASSERT_NE(nullptr, dream);
        ASSERT_LT(0, puzzles.StepUntil([&] { return dream->IsOpen(); }, 60));
        dream->GetProvider()->SetCoord(TVec2(90, 270));
        puzzles.Click(kViewOnScreen.x, kViewOnScreen.y);
        // The wait and the zoom up to the report take about 4.9 seconds, some 375 steps of 13 ms,
        // with the frame's fade before them; 700 leaves room for all of it.
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 700));
        // The room change is sent during the zoom, before the puzzle goes, so "bg4" may already be
        // current here; only -1 counts as a failure.
        EXPECT_NE(-1,
                  puzzles.StepUntil(
                      [&] { return puzzles.Chapter()->GetCurrentScene()->GetName() == str("bg4"); }, 200));
    });
}

TEST(TelescopeSamplePlayTest, WithoutTheRoomPictureAndTheClickBothOpenAndCloseWithLogLines) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        ResGroup* group = TResourceManager::GetInstance()->GetResGroup("telescope");
        ASSERT_NE(nullptr, group);
        // Has to come after the chapter is entered, when the group can be found, and before the
        // first opening, so that both puzzles meet the gaps.
        for (char const* name : {"puzzle.room.jpg", "telescopeV"}) group->mResources.erase(name);

        auto* telescope = puzzles.Open<TTelescopePuzzle>("Telescope");
        ASSERT_NE(nullptr, telescope);
        ASSERT_LT(0, puzzles.StepUntil([&] { return telescope->IsOpen(); }, 60));
        // Moves the view away from its start so that the telescope runs with turned knobs while
        // the click sound is missing.
        telescope->GetProvider()->SetCoord(TVec2(120, 200));
        puzzles.Steps(2);
        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
        puzzles.Steps(3);

        auto* dream = puzzles.Open<TDreamTelescope>("Dream_Telescope");
        ASSERT_NE(nullptr, dream);
        std::string const& log = g.Log();
        // Searched once both puzzles have been opened, so the log holds the lines of either. The
        // whole log is printed if a search fails.
        EXPECT_NE(std::string::npos, log.find("no picture \"puzzle.room.jpg\"")) << log;
        EXPECT_NE(std::string::npos, log.find("telescopeV")) << log;
        ASSERT_LT(0, puzzles.StepUntil([&] { return dream->IsOpen(); }, 60));
        dream->GetProvider()->SetCoord(TVec2(90, 270));
        puzzles.Click(kViewOnScreen.x, kViewOnScreen.y);
        // The missing room picture must not block the solve, nor the zoom that leads to the close.
        ASSERT_TRUE(dream->IsSolved());
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 700));
        puzzles.Steps(3);
        // Only the dream telescope can have set this, as the first one was closed without a press
        // on its view.
        EXPECT_EQ("solved", puzzles.State("Telescope_puzzle_solved"));
        // One for each puzzle closed: the count runs on over both openings.
        EXPECT_EQ(2, puzzles.CountMessages("Action/GameWindow/ActivateGameScreen(,,)"));
    });
}
