/*
 * Reports a task's end once to the manager that pushed it, and gives the task a time of its own
 * that survives a change of clock.
 */
#include "tasks/idtask.h"

#include <string>

#include "base/gamewindowmessage.h"
#include "commander/supercommander.h"
#include "tasks/ataskmanagerinterface.h"

TIDTask::TIDTask() = default;

TIDTask::~TIDTask() {
    NotifyPapa();
}

void TIDTask::NotifyPapa() {
    if (TATaskManagerInterface* manager = mGameManager) {
        // Cleared before the calls out, so a repeated NotifyPapa finds no manager and does
        // nothing.
        mGameManager = nullptr;
        manager->RemoveTask(mTaskId);
        if (mResumable) {
            SuperCommander* commander = SuperCommander::GetExisting();
            // A script id of an earlier generation names a script of a chapter that ended.
            if (commander && commander->GetGeneration() == mScriptGeneration) commander->Resume(mScriptId);
        }
    }
    if (TATaskManagerInterface* comics = mComicsManager) {
        mComicsManager = nullptr;
        comics->RemoveTask(mTaskId);
        GameWindowMessage::Send(
            "Notify", mOwnerName, "TaskIsDone", str(std::to_string(static_cast<int>(mTaskId)).c_str()),
            str(std::to_string(static_cast<int>(mScriptId)).c_str()), mResumable ? "yes" : "no", nullptr);
    }
}

uint32_t TIDTask::GetTaskTime() const {
    return GetTime() - mTimeShift;
}

void TIDTask::MoveToClock(TClock* clock) {
    uint32_t const before = GetTaskTime();
    SetClock(clock);
    // With 5000 before and a new clock at 2000, the shift wraps to -3000 and the task time stays
    // 5000.
    mTimeShift = GetTime() - before;
}
