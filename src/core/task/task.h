// The unit of periodic work. A task list owns its tasks and runs them in passes.
#pragma once

class TTask {
public:
    enum ETaskContext { kIdlePass = 0, kDrawPass = 1 };

    virtual ~TTask() = default;
    // Whether the task runs in this pass.
    virtual bool Ready(ETaskContext) { return true; }
    // One step of work; false removes the task from its list and deletes it.
    virtual bool DoTask() = 0;
};
