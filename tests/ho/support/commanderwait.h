// Timed waits for the script commander's scripts in tests, standing in for the game's timed
// tasks: a task records the id of the script that starts it and, when its time is up on the
// platform timer, resumes that id. Two Lua functions in the commander's state start one:
//
//   Wait(ms)       starts a wait and yields the script until it ends
//   StartWait(ms)  starts a wait and goes on (the wait resumes the script's id later)
//
// Every wait started goes to the adopter given to BindCommanderWaits (a task list).
#pragma once

#include <cstdint>
#include <functional>

#include "core/window/animtask.h"

class TCommanderWaitTask : public TAnimTask {
public:
    TCommanderWaitTask(unsigned int id, uint32_t ms);
    bool Animate() override;
    unsigned int GetScriptId() const { return mScriptId; }

private:
    unsigned int mScriptId;
};

// Binds Wait and StartWait in the commander's state; adopt takes every new wait.
void BindCommanderWaits(std::function<void(TCommanderWaitTask*)> adopt);
