// The sliding board's clamp from the start layout: blocks stop one pixel short of what they run
// into, whatever the pointer asks, move only along their own axis, and the key stops on the
// stopper outside the exit and reports itself out in that move.
#include "puzzles/table/slidingboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "ho/puzzles/table/slidingsolver.h"

namespace {

struct TClampCase {
    char const* what;
    int block;
    int dx, dy;
    int wantDx, wantDy;
};

}  // namespace

TEST(SlidingBoardTest, ClampsEachRequestedMoveFromTheStartLayout) {
    TClampCase const cases[] = {
        {"the key runs right into block 6 and stops at 407", 8, 500, 0, 407 - 105, 0},
        {"the key cannot go left past the left wall", 8, -30, 0, 0, 0},
        {"block 4 moves left by exactly 1 (block 3 at 277)", 4, -40, 0, -1, 0},
        {"block 4 moves right by 10 (wall 3 at 460)", 4, 40, 0, 10, 0},
        {"block 4 moves right less than it could", 4, 7, 0, 7, 0},
        {"a fast move stops at the first obstacle: block 2 left into the left wall", 2, -1000, 0, -129, 0},
        {"a fast move stops at the first obstacle: block 2 right at block 6, not at wall 3", 2, 1000, 0, 130,
         0},
        {"vertical block 5 ignores a horizontal move", 5, 60, 0, 0, 0},
        {"horizontal block 7 ignores a vertical move", 7, 0, -60, 0, 0},
        {"vertical block 5 moves up until block 4's row stops it", 5, 0, -500, 0, -(235 - 148)},
        {"vertical block 0 cannot go up into the top wall", 0, 0, -5, 0, 0},
        {"vertical block 6 moves down to block 7's top", 6, 0, 50, 0, 1},
    };
    for (TClampCase const& c : cases) {
        TSlidingBoard board;
        int dx = c.dx;
        int dy = c.dy;
        board.EK_FigMaxShift(&dx, &dy, c.block);
        EXPECT_EQ(c.wantDx, dx) << c.what;
        EXPECT_EQ(c.wantDy, dy) << c.what;
        EXPECT_FALSE(board.IsKeyOut()) << c.what;
    }
}

TEST(SlidingBoardTest, TheKeyPulledThroughTheGapStopsOnTheStopper) {
    TSlidingBoard solvedBoard;
    std::vector<TSlidingMove> const moves = SolveSlidingBoard(solvedBoard);
    ASSERT_FALSE(moves.empty());
    for (TSlidingMove const& move : moves) {
        bool const horizontal = solvedBoard.IsHorizontal(move.block);
        int const step = 43 * move.cells;
        TPoint const made = solvedBoard.Move(move.block, horizontal ? step : 0, horizontal ? 0 : step);
        ASSERT_EQ(horizontal ? step : 0, made.x) << "block " << move.block;
        ASSERT_EQ(horizontal ? 0 : step, made.y) << "block " << move.block;
        ASSERT_FALSE(solvedBoard.IsKeyOut());
    }
    int const keyRight = solvedBoard.Block(TSlidingBoard::kKey).right;
    // Any pull that takes the key's right edge to the stopper or beyond ends on it.
    for (int pull : {515 - keyRight, 515 - keyRight + 1, 2000}) {
        TSlidingBoard board = solvedBoard;
        int dx = pull;
        int dy = 0;
        board.EK_FigMaxShift(&dx, &dy, TSlidingBoard::kKey);
        EXPECT_EQ(515 - keyRight, dx) << pull;
        EXPECT_TRUE(board.IsKeyOut()) << pull;
    }
    // One pixel short of it the key is not out.
    TSlidingBoard board = solvedBoard;
    TPoint const moved = board.Move(TSlidingBoard::kKey, 514 - keyRight, 0);
    EXPECT_EQ(514 - keyRight, moved.x);
    EXPECT_FALSE(board.IsKeyOut());
    EXPECT_EQ(514, board.Block(TSlidingBoard::kKey).right);
}

TEST(SlidingBoardTest, PointsFindTheFirstBlockUnderThemHalfOpen) {
    TSlidingBoard board;
    EXPECT_EQ(8, board.BlockAt(TPoint(21, 192)));
    EXPECT_EQ(-1, board.BlockAt(TPoint(105, 192)));  // the right edge lies outside
    EXPECT_EQ(4, board.BlockAt(TPoint(448, 146)));
    EXPECT_EQ(-1, board.BlockAt(TPoint(278, 120)));  // the gap between blocks 3 and 4
    EXPECT_EQ(2, TSlidingBoard::MinInList_i({5, 2, 9}));
    EXPECT_EQ(9, TSlidingBoard::MaxInList_i({5, 2, 9}));
}
