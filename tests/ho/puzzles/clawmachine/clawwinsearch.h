// Finds a way to win the claw machine under its real physics: the field laid out as the puzzle
// lays it out and stepped as the puzzle steps it on 13 ms frames (2 x 13 ms a step). A grab is:
// the rail driven left or right for some steps (or not at all), stopped, left to settle, then
// the grab button, then the steps until the machine is home and what it dropped has fallen. The
// panda lies under the other prizes, so the search goes round by round: from the state the
// grabs found so far it tries every carriage stop; a stop that wins the panda ends the search,
// else the first stop that drops another prize into the chute is kept and the next round
// starts from there.
#pragma once

#include <vector>

#include "ho/puzzles/clawmachine/clawfield.h"
#include "physics/physparts.h"

struct TClawGrab {
    TGrabberMachine::TControls direction = TGrabberMachine::kControlNothing;
    int railSteps = 0;    // steps with the rail driven
    int settleSteps = 0;  // steps between the stop and the grab
    int cycleSteps = 0;   // steps from the grab until the next grab may start
};

struct TClawWin {
    bool found = false;
    // The grabs before the winning one, then the winning one (its cycleSteps unused).
    std::vector<TClawGrab> grabs;
    int stepsToWin = 0;  // from the winning grab until the panda is in
};

class TClawWinSearch {
public:
    // The puzzle's step on a 13 ms frame.
    static constexpr float kFrameSeconds = 13.0f / 1000.0f;
    static constexpr int kSettleSteps = 10;
    // After the machine is home, what it dropped has this long to fall.
    static constexpr int kFallSteps = 60;
    static constexpr int kCycleLimit = 2000;

    static float Step() { return 2.0f * kFrameSeconds; }

    // Replays the grabs found so far on a fresh field, after the steps the open puzzle took.
    static void Replay(TClawField& field, int idleSteps, std::vector<TClawGrab> const& grabs) {
        for (int i = 0; i < idleSteps; ++i) field.Step(Step());
        for (TClawGrab const& grab : grabs) {
            StartGrab(field, grab);
            for (int i = 0; i < grab.cycleSteps; ++i) field.Step(Step());
        }
    }

    // Past this many steps to the right the carriage stands at its limit.
    static constexpr int kRightmost = 82;

    static TClawWin Find(int idleSteps, int rounds = 8, int maxRailSteps = 130, int railStride = 2) {
        TClawWin win;
        for (int round = 0; round < rounds; ++round) {
            bool progressed = false;
            TClawGrab progress;
            for (int n = 0; n <= maxRailSteps; n += railStride) {
                for (TGrabberMachine::TControls direction :
                     {TGrabberMachine::kControlLeft, TGrabberMachine::kControlRight}) {
                    if (n == 0 && direction == TGrabberMachine::kControlRight) continue;
                    if (direction == TGrabberMachine::kControlRight && n > kRightmost) continue;
                    TClawGrab grab;
                    grab.direction = n == 0 ? TGrabberMachine::kControlNothing : direction;
                    grab.railSteps = n;
                    grab.settleSteps = kSettleSteps;
                    TClawField field;
                    Replay(field, idleSteps, win.grabs);
                    int const before = Dropped(field);
                    StartGrab(field, grab);
                    int steps = 0;
                    int home = -1;
                    for (; steps < kCycleLimit; ++steps) {
                        field.Step(Step());
                        if (field.door->IsDelivered()) break;
                        if (home < 0 && !field.machine->IsBusy()) home = steps;
                        if (home >= 0 && steps >= home + kFallSteps) break;
                    }
                    if (field.door->IsDelivered()) {
                        win.found = true;
                        win.stepsToWin = steps + 1;
                        win.grabs.push_back(grab);
                        return win;
                    }
                    if (!progressed && home >= 0 && Dropped(field) > before) {
                        progressed = true;
                        progress = grab;
                        progress.cycleSteps = steps + 1;
                    }
                }
            }
            if (!progressed) return win;
            win.grabs.push_back(progress);
        }
        return win;
    }

    // Whether the grabs (the last one the winning one) win from the open steps; sets the steps
    // from the last grab until the panda is in.
    static bool Check(int idleSteps, TClawWin* win) {
        if (win->grabs.empty()) return false;
        std::vector<TClawGrab> before(win->grabs.begin(), win->grabs.end() - 1);
        TClawField field;
        Replay(field, idleSteps, before);
        if (field.door->IsDelivered()) return false;
        StartGrab(field, win->grabs.back());
        for (int steps = 1; steps <= kCycleLimit; ++steps) {
            field.Step(Step());
            if (field.door->IsDelivered()) {
                win->found = true;
                win->stepsToWin = steps;
                return true;
            }
        }
        return false;
    }

private:
    static void StartGrab(TClawField& field, TClawGrab const& grab) {
        if (grab.direction != TGrabberMachine::kControlNothing) {
            field.joystick->ApplyControls(grab.direction);
            for (int i = 0; i < grab.railSteps; ++i) field.Step(Step());
            field.joystick->ApplyControls(TGrabberMachine::kControlStop);
        }
        for (int i = 0; i < grab.settleSteps; ++i) field.Step(Step());
        // The grab button's press, then its release (ignored by the busy machine).
        field.joystick->ApplyControls(TGrabberMachine::kControlGrab);
        field.joystick->ApplyControls(TGrabberMachine::kControlStop);
    }
    // Prizes gone down the chute, below the bin's floor left of its wall.
    static int Dropped(TClawField& field) {
        int count = 0;
        for (TClawPrize* prize : field.prizes) {
            TVec2 const at = TPhysParts::GetPosition(prize->GetBody());
            if (at.x < 21.0f && at.y < -36.0f) ++count;
        }
        return count;
    }
};
