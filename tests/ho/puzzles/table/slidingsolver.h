// A way out for the key, found once by a breadth-first search over a cell model of the sliding
// board's layout: blocks on a 10 x 9 grid of 43-pixel cells (columns from x 21, rows from y 20),
// each move one cell along a block's axis, until the key's row is clear to the right wall.
#pragma once

#include <array>
#include <map>
#include <queue>
#include <vector>

#include "puzzles/table/slidingboard.h"

struct TSlidingMove {
    int block;
    int cells;  // +1 right or down, -1 left or up
};

inline std::vector<TSlidingMove> SolveSlidingBoard(TSlidingBoard const& board) {
    constexpr int kCols = 10;
    constexpr int kRows = 9;
    constexpr int n = TSlidingBoard::kBlocks;
    using TCells = std::array<int, n>;  // each block's column (horizontal) or row (vertical)
    std::array<int, n> cross{};         // the fixed row or column
    TCells start{};
    for (int k = 0; k < n; ++k) {
        int const col = (board.Block(k).left - 21) / 43;
        int const row = (board.Block(k).top - 20) / 43;
        start[k] = board.IsHorizontal(k) ? col : row;
        cross[k] = board.IsHorizontal(k) ? row : col;
    }
    auto occupied = [&](TCells const& s, int skip, int col, int row) {
        for (int k = 0; k < n; ++k) {
            if (k == skip) continue;
            for (int i = 0; i < board.Length(k); ++i) {
                int const c = board.IsHorizontal(k) ? s[k] + i : cross[k];
                int const r = board.IsHorizontal(k) ? cross[k] : s[k] + i;
                if (c == col && r == row) return true;
            }
        }
        return false;
    };
    int const key = TSlidingBoard::kKey;
    auto solved = [&](TCells const& s) {
        for (int c = s[key] + board.Length(key); c < kCols; ++c)
            if (occupied(s, key, c, cross[key])) return false;
        return true;
    };
    std::map<TCells, std::pair<TCells, TSlidingMove>> from;
    std::queue<TCells> open;
    open.push(start);
    from[start] = {start, {-1, 0}};
    while (!open.empty()) {
        TCells const s = open.front();
        open.pop();
        if (solved(s)) {
            std::vector<TSlidingMove> moves;
            for (TCells at = s; at != start; at = from[at].first)
                moves.insert(moves.begin(), from[at].second);
            return moves;
        }
        for (int k = 0; k < n; ++k) {
            for (int d : {-1, 1}) {
                int const to = s[k] + d;
                int const limit = board.IsHorizontal(k) ? kCols : kRows;
                if (to < 0 || to + board.Length(k) > limit) continue;
                int const cell = d > 0 ? to + board.Length(k) - 1 : to;
                int const col = board.IsHorizontal(k) ? cell : cross[k];
                int const row = board.IsHorizontal(k) ? cross[k] : cell;
                if (occupied(s, k, col, row)) continue;
                TCells next = s;
                next[k] = to;
                if (from.count(next)) continue;
                from[next] = {s, {k, d}};
                open.push(next);
            }
        }
    }
    return {};
}
