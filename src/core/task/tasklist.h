// An owning list of tasks run in passes. Removals asked for during a pass are deferred
// to its end, so a task may remove itself, another task or the whole list mid-pass.
#pragma once

#include <cstddef>
#include <list>
#include <vector>

#include "core/task/task.h"

class TTaskList {
public:
    TTaskList() = default;
    ~TTaskList();
    TTaskList(TTaskList const&) = delete;
    TTaskList& operator=(TTaskList const&) = delete;

    void AdoptTask(TTask* task);
    // False when the task is not in the list; else the caller owns it again.
    bool OrphanTask(TTask* task);
    void DestroyAll();
    void DoAll(TTask::ETaskContext context);

    // The shortest TimeUntilDue of the tasks (TTask::kNotDue for an empty list).
    unsigned int TimeUntilDue() const;
    bool Contains(TTask const* task) const;
    size_t Size() const { return mTasks.size(); }
    bool IsRunning() const { return mRunning; }

private:
    bool IsOrphanRequested(TTask const* task) const;

    bool mRunning = false;
    std::list<TTask*> mTasks;
    std::vector<TTask*> mOrphanRequests;
    std::vector<TTask*> mDestroyRequests;
};
