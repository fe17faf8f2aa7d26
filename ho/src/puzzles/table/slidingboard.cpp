/*
 * Models sliding blocks as pixel rectangles that move along one axis each and stop at walls and
 * other blocks. Move trims a requested shift through EK_FigMaxShift, applies it and returns what
 * was really moved, so the caller can shift its picture equally. When the trimmed shift takes the
 * key as far as the stopper, the key-out flag is set and stays set until Reset.
 */
#include "puzzles/table/slidingboard.h"

#include <algorithm>

namespace {

struct TSlidingBlockStart {
    TRect rect;
    bool horizontal;
    int length;
};

// On a grid of 43-pixel cells from (21, 20): a block of n cells measures 43 n - 2 along its
// axis and 41 across. The key lies in the only row that passes the gap in the right wall.
TSlidingBlockStart const kSlidingBoardStart[TSlidingBoard::kBlocks] = {
    {TRect(107, 20, 148, 147), false, 3},  {TRect(21, 364, 148, 405), true, 3},
    {TRect(150, 149, 277, 190), true, 3},  {TRect(236, 20, 277, 147), false, 3},
    {TRect(279, 106, 449, 147), true, 4},  {TRect(279, 235, 320, 362), false, 3},
    {TRect(408, 149, 449, 276), false, 3}, {TRect(322, 278, 449, 319), true, 3},
    {TRect(21, 192, 105, 233), true, 2},
};

// The right wall comes in two parts with y 191 to 234 open between them; the key spans 192 to 233
// and fits through.
TRect const kSlidingBoardWalls[TSlidingBoard::kWalls] = {
    TRect(14, 13, 466, 19),   TRect(14, 19, 20, 421),    TRect(14, 415, 466, 421),
    TRect(460, 19, 466, 190), TRect(460, 235, 466, 421), TRect(515, 151, 521, 283),
};

}  // namespace

TSlidingBoard::TSlidingBoard() {
    for (int i = 0; i < kWalls; ++i) mWalls[i] = kSlidingBoardWalls[i];
    Reset();
}

void TSlidingBoard::Reset() {
    for (int k = 0; k < kBlocks; ++k) {
        mBlocks[k] = kSlidingBoardStart[k].rect;
        mHorizontal[k] = kSlidingBoardStart[k].horizontal;
        mLengths[k] = kSlidingBoardStart[k].length;
    }
    mKeyOut = false;
}

int TSlidingBoard::BlockAt(TPoint const& point) const {
    for (int k = 0; k < kBlocks; ++k)
        if (mBlocks[k].Contains(point)) return k;
    return -1;
}

// A bad index moves nothing and has to be caught here, because EK_FigMaxShift uses k unchecked.
TPoint TSlidingBoard::Move(int k, int dx, int dy) {
    if (k < 0 || k >= kBlocks) return TPoint(0, 0);
    EK_FigMaxShift(&dx, &dy, k);
    TRect& block = mBlocks[k];
    block.left += dx;
    block.right += dx;
    block.top += dy;
    block.bottom += dy;
    return TPoint(dx, dy);
}

int TSlidingBoard::ClampAlongAxis(int k, int d, bool horizontal) const {
    TRect const& b = mBlocks[k];
    // The block's extent along its axis (lo, hi) and across it (crossLo, crossHi); the same
    // for each obstacle.
    auto along = [horizontal](TRect const& r, int* lo, int* hi, int* crossLo, int* crossHi) {
        *lo = horizontal ? r.left : r.top;
        *hi = horizontal ? r.right : r.bottom;
        *crossLo = horizontal ? r.top : r.left;
        *crossHi = horizontal ? r.bottom : r.right;
    };
    int lo, hi, crossLo, crossHi;
    along(b, &lo, &hi, &crossLo, &crossHi);

    std::list<TRect> obstacles(mWalls, mWalls + kObstacleWalls);
    for (int other = 0; other < kBlocks; ++other)
        if (other != k) obstacles.push_back(mBlocks[other]);

    // Tests the whole swept stretch, so a fast drag cannot jump over a block. Edges are inclusive,
    // hence the extra 1: block 0 pushed down by 300 meets block 1 at 364 and gets 364 - 147 - 1 =
    // 216, ending at 363.
    if (d >= 1) {
        std::list<int> fronts;
        for (TRect const& o : obstacles) {
            int oLo, oHi, oCrossLo, oCrossHi;
            along(o, &oLo, &oHi, &oCrossLo, &oCrossHi);
            if (lo <= oHi && crossLo <= oCrossHi && oLo <= hi + d && oCrossLo <= crossHi)
                fronts.push_back(oLo);
        }
        if (!fronts.empty()) d = MinInList_i(fronts) - hi - 1;
        if (d >= 0) return d;
    }
    // The mirror case for shifts of zero or less: the key at 21 pulled left by 10 meets the wall
    // ending at 20 and gets 20 - 21 + 1 = 0.
    std::list<int> backs;
    for (TRect const& o : obstacles) {
        int oLo, oHi, oCrossLo, oCrossHi;
        along(o, &oLo, &oHi, &oCrossLo, &oCrossHi);
        if (lo + d <= oHi && crossLo <= oCrossHi && oLo <= hi && oCrossLo <= crossHi) backs.push_back(oHi);
    }
    if (!backs.empty()) d = MaxInList_i(backs) - lo + 1;
    return d;
}

void TSlidingBoard::EK_FigMaxShift(int* dx, int* dy, int k) {
    if (mHorizontal[k]) {
        *dx = ClampAlongAxis(k, *dx, true);
        *dy = 0;
    } else {
        *dy = ClampAlongAxis(k, *dy, false);
        *dx = 0;
    }
    // Runs after the clamp, so a key held back by a block is judged by its trimmed shift.
    if (k == kKey) EK_WinCheck(dx, dy);
}

void TSlidingBoard::EK_WinCheck(int* dx, int* dy) {
    (void)dy;
    int const right = mBlocks[kKey].right;
    if (right + *dx >= kStopperLeft) {
        mKeyOut = true;
        *dx = kStopperLeft - right;
    }
}

// The list must not be empty, as the end iterator would be dereferenced; ClampAlongAxis checks
// this before both helpers.
int TSlidingBoard::MinInList_i(std::list<int> const& values) {
    return *std::min_element(values.begin(), values.end());
}

int TSlidingBoard::MaxInList_i(std::list<int> const& values) {
    return *std::max_element(values.begin(), values.end());
}
