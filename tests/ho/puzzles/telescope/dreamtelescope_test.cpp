// The dream telescope played in the sample chapter through the puzzle driver: the knobs dragged
// to the target and a press solve it; the frame fades, the room zooms in after its wait and the
// game is sent to "bg4" once on the way; the close reports the solve; the close button reports
// nothing; presses during fades and after the solve do nothing; the help picture stops the
// tick; the skip solves the same way.
#include "puzzles/telescope/dreamtelescope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/resourcemanager.h"
#include "core/sprite/sprite.h"
#include "ho/support/gamedriver.h"
#include "ho/support/puzzledriver.h"
#include "puzzles/frame/coordprovider.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzle_skip_button.h"

namespace {

char const* const kSolved = "Action/Chapter/SetGlobalState(Telescope_puzzle_solved,solved,)";
char const* const kTeleport = "FadeAndSetScene('bg4');";

// Screen points: the play field's origin is at (288, 144).
TPoint const kViewOnScreen(288 + 100, 144 + 100);
TPoint const kCloseOnScreen(254 + 636 + 14, 115 + 16 + 14);
TPoint const kSkipOnScreen(254 + 636 + 60, 115 + 469 + 24);

// Drags a knob from its pointer angle 0 by the turn (radians) asked for; past a limit it stops.
void DragKnob(TPuzzleDriver& puzzles, TVec2 const& centre, float turn) {
    int const x = 288 + static_cast<int>(centre.x);
    int const y = 144 + static_cast<int>(centre.y);
    puzzles.Move(x + 12, y);
    puzzles.Press(x + 12, y);
    puzzles.Move(x + static_cast<int>(std::lround(300.0f * std::cos(turn))),
                 y + static_cast<int>(std::lround(300.0f * std::sin(turn))));
    puzzles.Release(x, y + 300);
}

class DreamTelescopePlayTest : public ::testing::Test {
protected:
    void Run(std::function<void(TPuzzleDriver&, TDreamTelescope&)> const& body) {
        game.RunGame([&](TGameDriver& g) {
            TPuzzleDriver puzzles(g);
            ASSERT_TRUE(puzzles.EnterChapter());
            auto* telescope = puzzles.Open<TDreamTelescope>("Dream_Telescope");
            ASSERT_NE(nullptr, telescope);
            ASSERT_LT(0, puzzles.StepUntil([&] { return telescope->IsOpen(); }, 60));
            body(puzzles, *telescope);
        });
    }
    static void PressView(TPuzzleDriver& puzzles) { puzzles.Click(kViewOnScreen.x, kViewOnScreen.y); }
    // From the solve: the frame's fade, the wait, then the zoom; the steps to the teleport and
    // from there to the report.
    static void ExpectTheZoomTimeline(TPuzzleDriver& puzzles, TDreamTelescope& telescope) {
        ASSERT_LT(0, puzzles.StepUntil([&] { return telescope.IsZooming(); }, 60));
        EXPECT_EQ(0, puzzles.CountScripts(kTeleport));
        int const toTeleport = puzzles.StepUntil([&] { return puzzles.CountScripts(kTeleport) > 0; }, 400);
        // 2 s of waiting and 0.875 s of zoom, in 13 ms steps.
        EXPECT_NEAR((2.0 + 0.875) / 0.013, toTeleport, 3.0);
        EXPECT_EQ(0, puzzles.CountMessages(kSolved));
        int const toReport = puzzles.StepUntil([&] { return puzzles.CountMessages(kSolved) > 0; }, 400);
        EXPECT_NEAR(2.0 / 0.013, toReport, 3.0);
        EXPECT_FLOAT_EQ(1.0f, telescope.GetRoomScale());
        ASSERT_LE(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 5));
        puzzles.Steps(2);
        EXPECT_EQ(1, puzzles.CountScripts(kTeleport));
        EXPECT_EQ(1, puzzles.CountMessages(kSolved));
        EXPECT_EQ("solved", puzzles.State("Telescope_puzzle_solved"));
        EXPECT_EQ(1, puzzles.CountScripts("HintSystemActive(true);"));
    }
    TGameDriver game;
};

}  // namespace

TEST_F(DreamTelescopePlayTest, TheKnobsAtTheTargetAndAPressSolveAndTheRoomZoomsInToTheNextRoom) {
    Run([&](TPuzzleDriver& puzzles, TDreamTelescope& telescope) {
        TCoordProvider& knobs = *telescope.GetProvider();
        // The right knob back past 90 degrees, the left one on past 270.
        DragKnob(puzzles, knobs.GetRightCentre(), -2.0f);
        DragKnob(puzzles, knobs.GetLeftCentre(), 2.0f);
        TVec2 const aimed = knobs.GetCoord();
        EXPECT_NEAR(90.0f, aimed.x, 1e-3f);
        EXPECT_NEAR(270.0f, aimed.y, 1e-3f);

        PressView(puzzles);
        EXPECT_TRUE(telescope.IsSolved());
        EXPECT_TRUE(telescope.GetRoom()->mVisible);
        EXPECT_FALSE(telescope.GetShownPicture());
        EXPECT_EQ(telescope.GetRoot().get(), telescope.GetCrosshair()->mParent);
        // Presses after the solve do nothing, the close button's neither.
        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        PressView(puzzles);
        EXPECT_FALSE(telescope.IsFadingOut());
        EXPECT_TRUE(telescope.IsPictureShown());
        ExpectTheZoomTimeline(puzzles, telescope);
    });
}

TEST_F(DreamTelescopePlayTest, FourDegreesAwayShowsTheEyeAndTheNextPressHidesIt) {
    Run([&](TPuzzleDriver& puzzles, TDreamTelescope& telescope) {
        TCoordProvider& knobs = *telescope.GetProvider();
        // Exactly 4 degrees as the knobs read it.
        float x = 94.0f;
        knobs.SetCoord(TVec2(x, 270.0f));
        while (knobs.GetCoord().x - 90.0f < 4.0f) {
            x = std::nextafter(x, 100.0f);
            knobs.SetCoord(TVec2(x, 270.0f));
        }
        PressView(puzzles);
        EXPECT_FALSE(telescope.IsSolved());
        ASSERT_TRUE(telescope.IsPictureShown());
        ASSERT_TRUE(telescope.GetShownPicture());
        EXPECT_EQ(TResourceManager::GetInstance()->GetTexture("puzzle.eye.jpg"),
                  telescope.GetShownPicture()->mTexture);
        EXPECT_EQ(telescope.GetRoot().get(), telescope.GetShownPicture()->mParent);
        EXPECT_EQ(telescope.GetRoot().get(), telescope.GetCrosshair()->mParent);
        PressView(puzzles);
        EXPECT_FALSE(telescope.IsPictureShown());
        EXPECT_EQ(nullptr, telescope.GetShownPicture()->mParent);
        EXPECT_EQ(nullptr, telescope.GetCrosshair()->mParent);
        // Just inside the circle it solves.
        knobs.SetCoord(TVec2(92.0f, 267.0f));
        PressView(puzzles);
        EXPECT_TRUE(telescope.IsSolved());
    });
}

TEST_F(DreamTelescopePlayTest, TheCloseButtonClosesWithoutAReportAndPressesDuringTheFadeDoNothing) {
    Run([&](TPuzzleDriver& puzzles, TDreamTelescope& telescope) {
        telescope.GetProvider()->SetCoord(TVec2(90.0f, 270.0f));
        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        EXPECT_TRUE(telescope.IsFadingOut());
        PressView(puzzles);
        EXPECT_FALSE(telescope.IsSolved());
        EXPECT_FALSE(telescope.IsPictureShown());
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
        puzzles.Steps(2);
        EXPECT_EQ(0, puzzles.CountMessages(kSolved));
        EXPECT_EQ(0, puzzles.CountScripts(kTeleport));
        EXPECT_EQ(1, puzzles.CountMessages("Action/GameWindow/ActivateGameScreen(,,)"));
        EXPECT_EQ("", puzzles.State("Telescope_puzzle_solved"));
    });
}

TEST_F(DreamTelescopePlayTest, TheHelpPictureStopsTheZoomUntilItIsHidden) {
    Run([&](TPuzzleDriver& puzzles, TDreamTelescope& telescope) {
        telescope.GetProvider()->SetCoord(TVec2(90.0f, 270.0f));
        PressView(puzzles);
        ASSERT_LT(0, puzzles.StepUntil([&] { return telescope.IsZooming(); }, 60));
        puzzles.Steps(10);
        telescope.GetFrame()->HelpPressed();
        puzzles.Steps(2);
        float const waited = telescope.GetWaitTimer();
        puzzles.Steps(400);
        EXPECT_EQ(waited, telescope.GetWaitTimer());
        EXPECT_EQ(0, puzzles.CountScripts(kTeleport));
        EXPECT_NE(nullptr, puzzles.Puzzle());
        telescope.GetFrame()->HelpPressed();
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.CountMessages(kSolved) > 0; }, 600));
        EXPECT_EQ(1, puzzles.CountScripts(kTeleport));
    });
}

TEST_F(DreamTelescopePlayTest, TheSkipSolvesAndLeadsToTheSameZoom) {
    Run([&](TPuzzleDriver& puzzles, TDreamTelescope& telescope) {
        ASSERT_LT(0,
                  puzzles.StepUntil([&] { return telescope.GetFrame()->GetSkipButton()->mCharged; }, 2400));
        puzzles.Click(kSkipOnScreen.x, kSkipOnScreen.y);
        EXPECT_TRUE(telescope.IsSolved());
        EXPECT_TRUE(telescope.GetRoom()->mVisible);
        ExpectTheZoomTimeline(puzzles, telescope);
    });
}
