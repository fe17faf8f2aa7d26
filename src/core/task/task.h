// The unit of periodic work. A task list owns its tasks and runs them in passes.
#pragma once

class TTask {
public:
    enum ETaskContext { kIdlePass = 0, kDrawPass = 1 };

    // The answer of TimeUntilDue for a task that waits for something other than time.
    static constexpr unsigned int kNotDue = 0xFFFFFFFFu;

    virtual ~TTask() = default;
    // Whether the task runs in this pass.
    virtual bool Ready(ETaskContext) { return true; }
    // Milliseconds until the task next wants an idle pass: 0 for a task that runs in every
    // one, kNotDue while only something else (a message, a resume) can make it due. The
    // event pump sleeps no longer than its tasks allow.
    virtual unsigned int TimeUntilDue() const { return 0; }
    // One step of work; false removes the task from its list and deletes it.
    virtual bool DoTask() = 0;
};
