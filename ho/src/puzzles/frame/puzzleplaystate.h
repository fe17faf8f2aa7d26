// A puzzle window's play states from its first tick to its solve being reported. A new puzzle
// passes through two states on its first ticks (0, 1, then 11) before it is playing. A win
// makes it solved on the next tick and sets it reporting; a puzzle that shows its solve the
// moment it sees it makes it solved and reporting at once. Once the report delay has passed, the
// solved text (if the puzzle has one) goes to the script commander, once, and the step tells
// the puzzle to start closing (again on every later step).
//
// Not a window: the owning puzzle calls Step from its tick once its zoom has opened, and Win or
// Solve wherever it sees the puzzle won or skipped. A puzzle's own steps while it plays (a
// stage, a level) are its own; this holds only whether it plays, is won or is solved.
#pragma once

#include "core/base/str.h"

class TPuzzlePlayState {
public:
    // States as the puzzles' tests read them.
    static constexpr int kWon = 4;
    static constexpr int kReporting = 6;
    static constexpr int kPlaying = 9;

    // The Lua text a solve sends (none when empty: the puzzle reports its results on closing),
    // and the seconds the solved puzzle shows its solve before it sends it (0: at the first tick
    // of reporting).
    TPuzzlePlayState(str solvedReport, float reportDelay);

    // One tick of seconds; true when the solved text went out on it and the puzzle is to start
    // closing.
    bool Step(float seconds);
    // Won (or skipped): solved on the next step.
    void Win() { mState = kWon; }
    // Solved now, and reporting from the next step.
    void Solve();

    bool HasReport() const { return !mSolvedReport.empty(); }
    // The seconds of the report delay not yet passed.
    float DelayLeft() const { return mReportDelay - mReportTimer; }

    int Get() const { return mState; }
    bool IsSolved() const { return mSolved; }

private:
    str mSolvedReport;
    float mReportDelay;
    float mReportTimer = 0.0f;
    int mState = 0;
    bool mSolved = false;
    bool mReported = false;
};
