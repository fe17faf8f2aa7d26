// The light-zone puzzle played in the sample chapter through the puzzle driver: a layout one
// turn from solved is solved by one press, plays "electro_turn_on" and closes a second later
// reporting "solved"; opened from its plaque and closed unsolved it stores the layout, which
// the next opening shows again; presses during the fade-out and after a win do nothing; the
// help picture stops the pieces and their sparks; without a piece's picture and the zap the
// puzzle still opens, and the skip solves it without the sound.
#include "puzzles/lightzone/lightzonepuzzle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/resgroup.h"
#include "base/resourcemanager.h"
#include "core/sprite/sprite.h"
#include "core/widgets/image.h"
#include "gamewindow/gamescreen.h"
#include "gamewindow/gamewindow.h"
#include "ho/support/gamedriver.h"
#include "ho/support/puzzledriver.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzle_skip_button.h"
#include "puzzles/lightzone/cell.h"
#include "puzzles/lightzone/celllight.h"
#include "puzzles/lightzone/pole.h"
#include "scene/chapter.h"
#include "scene/scene.h"

namespace {

char const* const kSolvedMessage = "Action/Chapter/SetGlobalState(bg1_puzzle_lightzone,solved,)";
char const* const kActivateGameScreen = "Action/GameWindow/ActivateGameScreen(,,)";
char const* const kRoomButtonsOn = "Action/Gui/SetRoomButtonsActive(true,,)";

// The window sits at (255, 39), its play field 34, 29 further in; the grid's cell (0, 0) is
// centred at (162, 80) in the field.
TPoint CellOnScreen(int i, int j) {
    return TPoint(289 + 162 + 78 * i, 68 + 80 + 78 * j);
}
TPoint const kCloseOnScreen(255 + 636 + 14, 39 + 16 + 14);
TPoint const kSkipOnScreen(255 + 636 + 60, 39 + 469 + 24);
TPoint const kHelpOnScreen(255 + 16 + 14, 39 + 478 + 14);

// Column by column, type then rotation: the source's end piece feeds the top row's straights,
// a corner turns the wire down the right-hand column to the receiver; the straight at (2, 0)
// stands upright, one turn from solved. The T piece at (1, 1) points at nothing.
char const* const kOneTurnFromSolved =
    "505350535330205253533153535353"
    "30535353531131313153";

int Count(std::vector<std::string> const& list, std::string const& what) {
    return static_cast<int>(std::count(list.begin(), list.end(), what));
}

int CountStartingWith(std::vector<std::string> const& list, std::string const& prefix) {
    return static_cast<int>(std::count_if(list.begin(), list.end(),
                                          [&](std::string const& s) { return s.rfind(prefix, 0) == 0; }));
}

class LightzonePlayTest : public ::testing::Test {
protected:
    // The sample chapter with the layout stored, the puzzle opened and faded in.
    void Run(char const* layout, std::function<void(TPuzzleDriver&, TLightzonePuzzle&)> const& body,
             std::function<void()> const& beforeOpening = nullptr) {
        game.RunGame([&](TGameDriver& g) {
            TPuzzleDriver puzzles(g);
            ASSERT_TRUE(puzzles.EnterChapter());
            puzzles.Chapter()->SetGlobalState("electroshit.pole", layout);
            if (beforeOpening) beforeOpening();
            auto* zone = puzzles.Open<TLightzonePuzzle>("Lightzone");
            ASSERT_NE(nullptr, zone);
            ASSERT_LT(0, puzzles.StepUntil([&] { return zone->IsOpen(); }, 60));
            body(puzzles, *zone);
        });
    }
    static void Press(TPuzzleDriver& puzzles, TPoint const& point) { puzzles.Click(point.x, point.y); }
    TGameDriver game;
};

}  // namespace

TEST_F(LightzonePlayTest, OneTurnLightsTheReceiverAndASecondLaterThePuzzleReportsSolved) {
    ASSERT_EQ(50u, std::string(kOneTurnFromSolved).size());
    Run(kOneTurnFromSolved, [&](TPuzzleDriver& puzzles, TLightzonePuzzle& zone) {
        EXPECT_EQ(1, puzzles.CountScripts("HintSystemActive(false);"));
        EXPECT_FLOAT_EQ(0.7f, puzzles.Backdrop()->GetAlpha());
        EXPECT_FALSE(puzzles.Window()->GetGameScreen()->IsActive());
        TPole& grid = zone.GetGrid();
        EXPECT_EQ(-1, grid.GetBuiltInLayout());
        EXPECT_FALSE(grid.GetCell(4, 4).IsLit());
        EXPECT_FALSE(zone.GetReceiverSpark()->mVisible);
        EXPECT_TRUE(zone.GetSourceSpark()->mVisible);
        puzzles.Forget();

        Press(puzzles, CellOnScreen(2, 0));
        EXPECT_TRUE(grid.GetCell(2, 0).IsTurning());
        ASSERT_LT(0, puzzles.StepUntil([&] { return zone.IsSolved(); }, 30));
        EXPECT_TRUE(grid.GetCell(4, 4).IsLit());
        EXPECT_TRUE(zone.GetReceiverSpark()->mVisible);
        EXPECT_NEAR(1.0f, zone.GetWinDelay(), 0.02f);
        puzzles.Step();
        EXPECT_EQ(1, Count(puzzles.Effects(), "electro_zap"));
        EXPECT_EQ(1, Count(puzzles.Effects(), "electro_turn_on"));

        // After the win the field takes no press.
        Press(puzzles, CellOnScreen(1, 1));
        EXPECT_FALSE(grid.GetCell(1, 1).IsTurning());

        // A second after the win the fade-out starts; half a second later the window goes.
        int const wait = puzzles.StepUntil([&] { return zone.IsClosing(); }, 200);
        EXPECT_NEAR(1000.0f / 13.0f, static_cast<float>(wait + 1), 2.0f);
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
        puzzles.Steps(2);
        EXPECT_EQ(1, puzzles.CountMessages(kSolvedMessage));
        EXPECT_EQ(0, CountStartingWith(puzzles.Messages(), "Action/Chapter/SetGlobalState(electroshit.pole"));
        EXPECT_EQ(0, CountStartingWith(puzzles.Messages(), "Action/Chapter/SetGlobalState(Blank_puzzle"));
        EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
        EXPECT_EQ(1, puzzles.CountMessages(kRoomButtonsOn));
        EXPECT_EQ("solved", puzzles.State("bg1_puzzle_lightzone"));
        EXPECT_EQ(1, puzzles.CountScripts("HintSystemActive(true);"));
        EXPECT_EQ(1, Count(puzzles.Effects(), "electro_turn_on"));
        EXPECT_TRUE(puzzles.Window()->GetGameScreen()->IsActive());
    });
}

TEST_F(LightzonePlayTest, ClosedUnsolvedFromItsPlaqueItStoresTheLayoutAndShowsItAgain) {
    game.RunGame([](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        auto roomNow = [&] {
            TScene* scene = puzzles.Chapter()->GetCurrentScene();
            return std::string(scene ? scene->GetName().c_str() : "");
        };
        // The hall's door to the puzzle room, then the switchboard's plaque.
        g.Click(945, 115);
        for (int i = 0; i < 200 && roomNow() != "puzzles"; ++i) g.Turn();
        ASSERT_EQ("puzzles", roomNow());
        g.Turns(100);
        g.Click(620, 320);
        g.Turns(3);
        auto* zone = TWindow::GetCast<TLightzonePuzzle>(puzzles.Puzzle());
        ASSERT_NE(nullptr, zone) << g.Log();
        ASSERT_LT(0, puzzles.StepUntil([&] { return zone->IsOpen(); }, 60));
        // Nothing stored yet: a built-in layout.
        EXPECT_NE(-1, zone->GetGrid().GetBuiltInLayout());

        // A piece that touches no piece of the source's circuit: its turn cannot light the
        // receiver, whatever rotations the built-in layout drew for the border.
        TPole const& grid = zone->GetGrid();
        auto nearSource = [&](int i, int j) {
            int const source = grid.GetLabel(0, 0);
            int const di[5] = {0, 1, -1, 0, 0};
            int const dj[5] = {0, 0, 0, 1, -1};
            for (int k = 0; k < 5; ++k) {
                int const a = i + di[k];
                int const b = j + dj[k];
                if (a >= 0 && a < TPole::kSize && b >= 0 && b < TPole::kSize && grid.GetLabel(a, b) == source)
                    return true;
            }
            return false;
        };
        int turnI = 2;
        int turnJ = 1;
        for (int k = 0; k < TPole::kSize * TPole::kSize && nearSource(turnI, turnJ); ++k) {
            turnI = (2 + k) % TPole::kSize;
            turnJ = (1 + k / TPole::kSize) % TPole::kSize;
        }
        Press(puzzles, CellOnScreen(turnI, turnJ));
        ASSERT_TRUE(zone->GetGrid().GetCell(turnI, turnJ).IsTurning());
        ASSERT_LT(0,
                  puzzles.StepUntil([&] { return !zone->GetGrid().GetCell(turnI, turnJ).IsTurning(); }, 30));
        std::string const layout = zone->GetGrid().SavePole().c_str();
        ASSERT_EQ(50u, layout.size());

        // A press during the fade-out turns nothing.
        Press(puzzles, kCloseOnScreen);
        EXPECT_TRUE(zone->IsClosing());
        Press(puzzles, CellOnScreen(3, 1));
        EXPECT_FALSE(zone->GetGrid().GetCell(3, 1).IsTurning());
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
        puzzles.Steps(2);
        EXPECT_EQ(layout, puzzles.State("electroshit.pole"));
        EXPECT_EQ(0, puzzles.CountMessages(kSolvedMessage));
        EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
        EXPECT_EQ("", puzzles.State("bg1_puzzle_lightzone"));

        // The next opening shows exactly that layout.
        auto* again = puzzles.Open<TLightzonePuzzle>("Lightzone");
        ASSERT_NE(nullptr, again);
        EXPECT_EQ(-1, again->GetGrid().GetBuiltInLayout());
        EXPECT_EQ(layout, again->GetGrid().SavePole().c_str());
        ASSERT_LT(0, puzzles.StepUntil([&] { return again->IsOpen(); }, 60));
        Press(puzzles, kCloseOnScreen);
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
        g.Turns(3);
        EXPECT_EQ("puzzles", roomNow());
    });
}

TEST_F(LightzonePlayTest, TheHelpPictureStopsTheTurningPiecesAndTheSparks) {
    Run(kOneTurnFromSolved, [&](TPuzzleDriver& puzzles, TLightzonePuzzle& zone) {
        TCell& cell = zone.GetGrid().GetCell(1, 3);
        Press(puzzles, CellOnScreen(1, 3));
        puzzles.Step();
        ASSERT_TRUE(cell.IsTurning());
        Press(puzzles, kHelpOnScreen);
        float const angle = cell.GetAngle();
        float const phase = zone.GetGrid().GetCell(0, 0).GetLight().GetPhase();
        puzzles.Steps(40);
        EXPECT_EQ(angle, cell.GetAngle());
        EXPECT_EQ(phase, zone.GetGrid().GetCell(0, 0).GetLight().GetPhase());
        EXPECT_TRUE(cell.IsTurning());

        // The picture gone, the turn goes on to its end.
        Press(puzzles, kHelpOnScreen);
        ASSERT_LT(0, puzzles.StepUntil([&] { return !cell.IsTurning(); }, 200));
        EXPECT_EQ(4, cell.GetRotation());
        EXPECT_NE(phase, zone.GetGrid().GetCell(0, 0).GetLight().GetPhase());
    });
}

TEST_F(LightzonePlayTest, WithoutAPiecePictureAndTheZapItOpensAndTheSkipSolvesWithoutTheSound) {
    Run(
        kOneTurnFromSolved,
        [&](TPuzzleDriver& puzzles, TLightzonePuzzle& zone) {
            std::string const& log = puzzles.Game().Log();
            EXPECT_NE(std::string::npos, log.find("no picture \"lightzone.node2.png\"")) << log;
            TPole& grid = zone.GetGrid();
            // The T piece has no picture and takes no press; another piece turns without its zap.
            Press(puzzles, CellOnScreen(1, 1));
            EXPECT_FALSE(grid.GetCell(1, 1).IsTurning());
            Press(puzzles, CellOnScreen(3, 2));
            EXPECT_TRUE(grid.GetCell(3, 2).IsTurning());
            EXPECT_NE(std::string::npos, log.find("electro_zap")) << log;
            ASSERT_LT(0, puzzles.StepUntil([&] { return !grid.GetCell(3, 2).IsTurning(); }, 30));
            std::string const layout = grid.SavePole().c_str();

            TPuzzle_Skip_Button* skip = zone.GetFrame()->GetSkipButton();
            ASSERT_LT(0, puzzles.StepUntil([&] { return skip->mCharged; }, 2400));
            puzzles.Forget();
            Press(puzzles, kSkipOnScreen);
            EXPECT_TRUE(zone.IsSolved());
            EXPECT_TRUE(zone.IsClosing());
            EXPECT_TRUE(zone.GetReceiverSpark()->mVisible);
            EXPECT_FALSE(grid.GetCell(4, 4).IsLit());
            EXPECT_EQ(layout, grid.SavePole().c_str());
            ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
            puzzles.Steps(2);
            EXPECT_EQ(1, puzzles.CountMessages(kSolvedMessage));
            EXPECT_EQ(0, Count(puzzles.Effects(), "electro_turn_on"));
            EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
        },
        [] {
            ResGroup* group = TResourceManager::GetInstance()->GetResGroup("lightzone");
            ASSERT_NE(nullptr, group);
            group->mResources.erase("lightzone.node2.png");
            group->mResources.erase("electro_zap");
        });
}
