// A timed task that a task manager started for a script: it carries the manager's task id,
// the id of the script waiting for it and whether its end resumes that script. It runs in
// the game modal window's task list, one Animate per pass, and ends when Animate returns
// false; the list then deletes it.
//
// Every subclass destructor calls NotifyPapa first, so the manager hears of the end while
// the task is still whole: the game's manager forgets it and resumes the waiting script;
// the comics manager forgets it and the comics player is told by a "Notify" message.
#pragma once

#include <cstdint>

#include "core/base/str.h"
#include "core/window/animtask.h"

class TATaskManagerInterface;
class TClock;

class TIDTask : public TAnimTask {
public:
    TIDTask();
    // Reports the end, in case a subclass did not (it cannot report twice).
    ~TIDTask() override;
    TIDTask(TIDTask const&) = delete;
    TIDTask& operator=(TIDTask const&) = delete;

    bool Animate() override = 0;

    // Tells the manager that pushed the task that it ends; the second call does nothing.
    void NotifyPapa();

    // The task's time in ms: its clock's time, continuous across a change of clock (the
    // steps of a task moved to the platform timer go on where they were).
    uint32_t GetTaskTime() const;
    // Moves the task to another clock (null: the platform timer), keeping the time left
    // until it is due and the continuity of GetTaskTime.
    void MoveToClock(TClock* clock);

    // Cleared to let a looping task end at the end of its cycle.
    bool mRepeat = true;
    // "TaskManager" or "TATaskManager": the manager that pushed the task.
    str mOwnerName;
    TATaskManagerInterface* mGameManager = nullptr;
    TATaskManagerInterface* mComicsManager = nullptr;
    // The script to resume at the end, and the commander's generation that id belongs to:
    // after the commander's queue was flushed the same id means another script.
    uint32_t mScriptId = 0;
    uint32_t mScriptGeneration = 0;
    uint32_t mTaskId = 0;
    // The name the manager pushed it under ("WaitTask", "Scene_SpriteMove", ...).
    str mTypeName;
    bool mResumable = false;

private:
    uint32_t mTimeShift = 0;
};
