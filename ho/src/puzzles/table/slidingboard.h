// The walled board of sliding blocks under the table's picture: nine blocks, each sliding along
// its own axis only, stopped by the walls and by each other; one of them, the key, leaves the
// board through a gap in the right wall. Only the geometry: rectangles in board pixels (the
// board's origin is its top-left corner), right and bottom edges as given by the layout, every
// overlap test closed on both sides (edges that touch count). The table puzzle draws the blocks
// and feeds the pointer's moves through Move.
#pragma once

#include <list>

#include "core/math/point.h"
#include "core/math/rect.h"

class TSlidingBoard {
public:
    static constexpr int kBlocks = 9;
    static constexpr int kWalls = 6;
    // Walls 0 to 4 stop blocks; wall 5 stands outside the exit and only ends the key's way.
    static constexpr int kObstacleWalls = 5;
    static constexpr int kKey = 8;
    static constexpr int kStopperLeft = 515;

    // The start layout.
    TSlidingBoard();
    void Reset();

    TRect const& Block(int k) const { return mBlocks[k]; }
    bool IsHorizontal(int k) const { return mHorizontal[k]; }
    int Length(int k) const { return mLengths[k]; }
    TRect const& Wall(int i) const { return mWalls[i]; }
    bool IsKeyOut() const { return mKeyOut; }

    // The first block (in index order) under the point, or -1.
    int BlockAt(TPoint const& point) const;
    // Block k moved by the requested amount as far as it can go along its axis; the move made
    // (the other component 0). The key reaching the stopper sets the key-out flag.
    TPoint Move(int k, int dx, int dy);

    // Clamps a requested move of block k: a block moving forward stops one pixel short of the
    // nearest obstacle, moving back one pixel past it. The component across the block's axis
    // is set to 0. For the key the exit test follows.
    void EK_FigMaxShift(int* dx, int* dy, int k);
    // The key's right edge taken to the stopper or beyond stops on it and sets key-out.
    void EK_WinCheck(int* dx, int* dy);

    static int MinInList_i(std::list<int> const& values);
    static int MaxInList_i(std::list<int> const& values);

private:
    // The clamp along one axis: lo/hi the block's extent along it, crossLo/crossHi across.
    int ClampAlongAxis(int k, int d, bool horizontal) const;

    TRect mBlocks[kBlocks];
    bool mHorizontal[kBlocks] = {};
    int mLengths[kBlocks] = {};
    TRect mWalls[kWalls];
    bool mKeyOut = false;
};
