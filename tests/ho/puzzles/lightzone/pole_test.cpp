// The light-zone grid on the headless engine with the puzzle's own pictures: the stored layout
// string round trip and the strings that fall back to a built-in layout, the built-in layouts'
// fixed and random turns, circuits dropping and relighting around a turning piece, separate
// circuits, the corner pieces' swings, the full turn, and the spark wave's delay along the wire.
#include "puzzles/lightzone/pole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/resgroup.h"
#include "base/resourcemanager.h"
#include "core/platform/platform.h"
#include "ho/support/gamedriver.h"
#include "puzzles/lightzone/cell.h"
#include "puzzles/lightzone/celllight.h"
#include "soundsystem/soundsystem.h"

namespace {

float const kTick = 0.013f;

// The grid's place as the puzzle puts it.
TVec2 const kGridPlace(162.0f, 80.0f);

// A layout as rows (top to bottom) of (type, rotation) by column, turned into the stored
// string's column-by-column order.
struct TPiece {
    int type;
    int rotation;
};
using TRows = std::vector<std::vector<TPiece>>;

std::string Stored(TRows const& rows) {
    std::string text;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            text += static_cast<char>('0' + rows[j][i].type);
            text += static_cast<char>('0' + rows[j][i].rotation);
        }
    return text;
}

// Solved: the source's end piece feeds three straights along the top, a corner turns the wire
// down the right-hand column to the receiver's end piece. The end pieces at (0, 2) and (1, 2)
// face each other: a closed circuit of their own. Every other piece points up at nothing.
TRows const kSolved = {
    {{5, 0}, {3, 0}, {3, 0}, {3, 0}, {1, 1}}, {{5, 3}, {5, 3}, {5, 3}, {5, 3}, {3, 1}},
    {{5, 0}, {5, 2}, {5, 3}, {5, 3}, {3, 1}}, {{5, 3}, {5, 3}, {5, 3}, {5, 3}, {3, 1}},
    {{5, 3}, {5, 3}, {5, 3}, {5, 3}, {5, 3}},
};

TPoint OnCell(int i, int j) {
    return TPoint(static_cast<int>(kGridPlace.x) + 78 * i, static_cast<int>(kGridPlace.y) + 78 * j);
}

// Ticks until no piece turns; the ticks taken.
int Settle(TPole& grid) {
    for (int n = 1; n <= 200; ++n) {
        grid.Update(kTick);
        bool turning = false;
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) turning = turning || grid.GetCell(i, j).IsTurning();
        if (!turning) return n;
    }
    return -1;
}

// Which cells are lit, as rows of 0 and 1.
std::vector<std::string> LitRows(TPole const& grid) {
    std::vector<std::string> rows;
    for (int j = 0; j < 5; ++j) {
        std::string row;
        for (int i = 0; i < 5; ++i) row += grid.GetCell(i, j).IsLit() ? '1' : '0';
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> const kSolvedLit = {"11111", "00001", "00001", "00001", "00001"};

class LightzoneGridTest : public ::testing::Test {
protected:
    // The engine with the light zone's group loading its files when asked.
    void Run(std::function<void(TGameDriver&)> const& body) {
        game.RunEngine([&](TGameDriver& g) {
            ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
            ResGroup* group = TResourceManager::GetInstance()->GetResGroup("lightzone");
            ASSERT_NE(nullptr, group);
            group->mAssets.mAutoLoad = true;
            group->mLoaded = true;
            body(g);
            TSoundSystem::Shutdown();
            TResourceManager::Shutdown();
        });
    }
    TGameDriver game;
};

}  // namespace

TEST_F(LightzoneGridTest, TheSavedLayoutRestoresEveryTypeAndRotation) {
    Run([](TGameDriver&) {
        // Every kind at every rotation, the full turn (4) and an empty cell among them.
        std::string stored;
        for (int k = 0; k < 25; ++k) {
            stored += static_cast<char>('0' + (k == 12 ? 0 : 1 + k % 5));
            stored += static_cast<char>('0' + (k * 3) % 5);
        }
        TPole grid(kGridPlace, stored.c_str());
        EXPECT_EQ(-1, grid.GetBuiltInLayout());
        EXPECT_EQ(stored, grid.SavePole().c_str());
        for (int k = 0; k < 25; ++k) {
            TCell const& cell = grid.GetCell(k / 5, k % 5);
            EXPECT_EQ(static_cast<unsigned>(stored[2 * k] - '0'), cell.GetType()) << k;
            EXPECT_EQ(stored[2 * k + 1] - '0', cell.GetRotation()) << k;
            EXPECT_FLOAT_EQ(TCell::AngleOf(static_cast<unsigned>(stored[2 * k + 1] - '0')), cell.GetAngle())
                << k;
        }
        // The empty cell shows no light; the light of the others follows the circuit check.
        EXPECT_FALSE(grid.GetCell(2, 2).GetLight().IsVisible());

        // A built-in layout saved and read back is the same grid.
        TPole first(kGridPlace, "");
        TPole second(kGridPlace, first.SavePole());
        EXPECT_EQ(-1, second.GetBuiltInLayout());
        EXPECT_EQ(std::string(first.SavePole().c_str()), second.SavePole().c_str());
    });
}

TEST_F(LightzoneGridTest, BuiltInLayoutsTurnTheInnerCellsAlikeAndTheCornersIntoTheGrid) {
    Run([](TGameDriver&) {
        unsigned const inner[3][3] = {{1, 2, 3}, {4, 4, 3}, {2, 1, 2}};
        std::vector<bool> seen(TPole::kLayouts, false);
        for (int run = 0; run < 40; ++run) {
            TPole grid(kGridPlace, "");
            int const n = grid.GetBuiltInLayout();
            ASSERT_GE(n, 0);
            ASSERT_LT(n, TPole::kLayouts);
            seen[n] = true;
            for (int i = 0; i < 5; ++i)
                for (int j = 0; j < 5; ++j) {
                    TCell const& cell = grid.GetCell(i, j);
                    EXPECT_EQ(TPole::BuiltInType(n, i, j), cell.GetType());
                    int const r = cell.GetRotation();
                    if (i >= 1 && i <= 3 && j >= 1 && j <= 3)
                        EXPECT_EQ(static_cast<int>(inner[i - 1][j - 1]), r);
                    else if (i == 0 && j == 0)
                        EXPECT_TRUE(r == 0 || r == 1) << r;
                    else if (i == 4 && j == 4)
                        EXPECT_TRUE(r == 2 || r == 3) << r;
                    else
                        EXPECT_TRUE(r >= 0 && r <= 4) << r;
                }
        }
        EXPECT_EQ(std::vector<bool>(TPole::kLayouts, true), seen);
    });
}

TEST_F(LightzoneGridTest, AStoredStringThatIsNotALayoutFallsBackToABuiltInOneWithALogLine) {
    Run([](TGameDriver& g) {
        std::string const good = Stored(kSolved);
        struct Case {
            char const* what;
            std::string text;
        };
        Case const cases[] = {
            {"49 characters", good.substr(0, 49)},
            {"51 characters", good + "0"},
            {"a letter", good.substr(0, 20) + "x" + good.substr(21)},
            {"a rotation of 5", good.substr(0, 21) + "5" + good.substr(22)},
            {"a type of 6", good.substr(0, 20) + "6" + good.substr(21)},
            {"a sign", good.substr(0, 20) + "-" + good.substr(21)},
        };
        for (Case const& c : cases) {
            g.ClearLog();
            TPole grid(kGridPlace, c.text.c_str());
            EXPECT_NE(-1, grid.GetBuiltInLayout()) << c.what;
            EXPECT_NE(std::string::npos, g.Log().find("is not 50 digits")) << c.what;
            std::string const saved = grid.SavePole().c_str();
            EXPECT_TRUE(TPole::IsStoredLayout(saved.c_str())) << c.what << ": " << saved;
        }
        // The first opening has no layout: a built-in one without a word in the log.
        g.ClearLog();
        TPole fresh(kGridPlace, "");
        EXPECT_NE(-1, fresh.GetBuiltInLayout());
        EXPECT_EQ(std::string::npos, g.Log().find("is not 50 digits"));
    });
}

TEST_F(LightzoneGridTest, ATurnDropsTheCircuitBeyondThePieceAndRelightsOnlyWithFacingPorts) {
    Run([](TGameDriver&) {
        TPole grid(kGridPlace, Stored(kSolved).c_str());
        EXPECT_EQ(kSolvedLit, LitRows(grid));

        // The middle straight of the top row turns: everything from it on goes out at once.
        EXPECT_TRUE(grid.OnMouseDown(OnCell(2, 0)));
        EXPECT_EQ(-1, grid.GetCell(2, 0).GetRotation());
        EXPECT_EQ((std::vector<std::string>{"11000", "00000", "00000", "00000", "00000"}), LitRows(grid));
        // A press on the turning piece does nothing.
        EXPECT_FALSE(grid.OnMouseDown(OnCell(2, 0)));

        // About 0.16 s later it stands upright: its ports face nothing and the wire stays out.
        int const ticks = Settle(grid);
        EXPECT_NEAR(1.57f / 10.0f / kTick, static_cast<float>(ticks), 1.5f);
        EXPECT_EQ(1, grid.GetCell(2, 0).GetRotation());
        EXPECT_EQ((std::vector<std::string>{"11000", "00000", "00000", "00000", "00000"}), LitRows(grid));

        // One more quarter turn lines it up again: lit, but only once the turn has ended.
        EXPECT_TRUE(grid.OnMouseDown(OnCell(2, 0)));
        grid.Update(kTick);
        EXPECT_FALSE(grid.GetCell(4, 4).IsLit());
        ASSERT_LT(0, Settle(grid));
        EXPECT_EQ(2, grid.GetCell(2, 0).GetRotation());
        EXPECT_EQ(kSolvedLit, LitRows(grid));

        // A press beside the grid takes nothing.
        EXPECT_FALSE(grid.OnMouseDown(TPoint(20, 20)));
    });
}

TEST_F(LightzoneGridTest, SeparateCircuitsGetTheirOwnLabelsAndOnlyTheSourcesLights) {
    Run([](TGameDriver&) {
        TPole grid(kGridPlace, Stored(kSolved).c_str());
        int const source = grid.GetLabel(0, 0);
        EXPECT_EQ(source, grid.GetLabel(4, 4));
        // The pair of end pieces facing each other is a closed circuit, yet unlit.
        EXPECT_EQ(grid.GetLabel(0, 2), grid.GetLabel(1, 2));
        EXPECT_NE(source, grid.GetLabel(0, 2));
        EXPECT_FALSE(grid.GetCell(0, 2).IsLit());
        EXPECT_FALSE(grid.GetCell(0, 2).GetLight().IsVisible());
        EXPECT_TRUE(grid.GetCell(3, 0).GetLight().IsVisible());
        // Pieces pointing at nothing are circuits of one.
        EXPECT_NE(grid.GetLabel(1, 1), grid.GetLabel(2, 1));
        EXPECT_NE(grid.GetLabel(1, 1), source);
        // A closed circuit and an open one answer so.
        EXPECT_TRUE(grid.RecursivePortCheck(0, 2, 99, -1));
        EXPECT_FALSE(grid.RecursivePortCheck(1, 1, 98, -1));
    });
}

TEST_F(LightzoneGridTest, TheSourceAndTheReceiverSwingBetweenTheirTwoDirections) {
    Run([](TGameDriver&) {
        TPole grid(kGridPlace, Stored(kSolved).c_str());
        struct Case {
            int i, j;
            std::vector<int> rotations;
        };
        for (Case const& c : {Case{0, 0, {1, 0, 1}}, Case{4, 4, {2, 3, 2}}}) {
            for (int expected : c.rotations) {
                // The swing starts the turn, and the press then answers false.
                EXPECT_FALSE(grid.OnMouseDown(OnCell(c.i, c.j)));
                EXPECT_TRUE(grid.GetCell(c.i, c.j).IsTurning());
                ASSERT_LT(0, Settle(grid));
                EXPECT_EQ(expected, grid.GetCell(c.i, c.j).GetRotation()) << c.i;
            }
        }
        // The source ends pointing down, so the top row's wire is out.
        EXPECT_FALSE(grid.GetCell(1, 0).IsLit());

        // A corner piece at another rotation turns like any piece.
        std::string stored = Stored(kSolved);
        stored[1] = '2';
        TPole turned(kGridPlace, stored.c_str());
        EXPECT_TRUE(turned.OnMouseDown(OnCell(0, 0)));
        ASSERT_LT(0, Settle(turned));
        EXPECT_EQ(3, turned.GetCell(0, 0).GetRotation());
    });
}

TEST_F(LightzoneGridTest, AForwardTurnFromThreeEndsAtAngleZeroWithRotationFour) {
    Run([](TGameDriver&) {
        TPole grid(kGridPlace, Stored(kSolved).c_str());
        TCell& cell = grid.GetCell(2, 3);
        ASSERT_EQ(3, cell.GetRotation());
        EXPECT_TRUE(grid.OnMouseDown(OnCell(2, 3)));
        float highest = 0.0f;
        while (cell.IsTurning()) {
            grid.Update(kTick);
            if (cell.IsTurning()) highest = cell.GetAngle();
        }
        EXPECT_GT(highest, 6.15f);
        EXPECT_LE(highest, 6.28f);
        EXPECT_EQ(4, cell.GetRotation());
        EXPECT_EQ(0.0f, cell.GetAngle());
        EXPECT_EQ('4', grid.SavePole().c_str()[2 * (5 * 2 + 3) + 1]);

        // The next turn runs from 0 to rotation 1.
        EXPECT_TRUE(grid.OnMouseDown(OnCell(2, 3)));
        grid.Update(kTick);
        EXPECT_NEAR(10.0f * kTick, cell.GetAngle(), 1e-5f);
        ASSERT_LT(0, Settle(grid));
        EXPECT_EQ(1, cell.GetRotation());
        EXPECT_FLOAT_EQ(1.57f, cell.GetAngle());
    });
}

TEST_F(LightzoneGridTest, ASparkThreeStepsAlongTheWirePulsesThreeTenthsOfASecondAfterTheSource) {
    Run([](TGameDriver&) {
        TPole grid(kGridPlace, Stored(kSolved).c_str());
        EXPECT_EQ(0, grid.GetWaveDepth(0, 0));
        EXPECT_EQ(3, grid.GetWaveDepth(3, 0));
        EXPECT_EQ(8, grid.GetWaveDepth(4, 4));
        EXPECT_EQ(-1, grid.GetWaveDepth(0, 2));

        // Sampled every 10 ms over two seconds.
        std::vector<float> source, third, unlit;
        for (int n = 0; n < 200; ++n) {
            source.push_back(grid.GetCell(0, 0).GetLight().GetPulse());
            third.push_back(grid.GetCell(3, 0).GetLight().GetPulse());
            unlit.push_back(grid.GetCell(0, 2).GetLight().GetPhase());
            grid.Update(0.01f);
        }
        float largest = 0.0f;
        for (int n = 0; n + 30 < 200; ++n) {
            EXPECT_NEAR(source[n], third[n + 30], 0.02f) << n;
            largest = std::max(largest, source[n]);
        }
        EXPECT_GT(largest, 0.95f);
        // The unlit piece's spark goes on pulsing, unseen.
        EXPECT_NE(unlit.front(), unlit[50]);
        EXPECT_FALSE(grid.GetCell(0, 2).GetLight().IsVisible());
    });
}
