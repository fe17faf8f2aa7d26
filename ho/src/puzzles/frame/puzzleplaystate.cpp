#include "puzzles/frame/puzzleplaystate.h"

#include <utility>

#include "base/supercommanderscript.h"

TPuzzlePlayState::TPuzzlePlayState(str solvedReport, float reportDelay)
    : mSolvedReport(std::move(solvedReport)), mReportDelay(reportDelay) {}

bool TPuzzlePlayState::Step(float seconds) {
    switch (mState) {
        case 0:
            mState = 1;
            break;
        case 1:
            mState = 11;
            break;
        case 11:
            mState = kPlaying;
            break;
        case kWon:
            mSolved = true;
            mState = kReporting;
            break;
        case kReporting:
            if (mReportDelay > 0.0f && mReportTimer <= mReportDelay) {
                mReportTimer += seconds;
                break;
            }
            // Sent once: a puzzle that holds its zoom-out (the code lock ends its blink first)
            // keeps stepping while it waits to close.
            if (!mReported && HasReport()) SuperCommanderScript::Send(mSolvedReport, "");
            mReported = true;
            return true;
        default:
            break;
    }
    return false;
}

void TPuzzlePlayState::Solve() {
    mSolved = true;
    mState = kReporting;
}
