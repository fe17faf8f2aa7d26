#include "core/task/tasklist.h"

#include <algorithm>

TTaskList::~TTaskList() {
    mRunning = false;
    DestroyAll();
}

void TTaskList::AdoptTask(TTask* task) {
    if (task) mTasks.push_back(task);
}

bool TTaskList::Contains(TTask const* task) const {
    return std::find(mTasks.begin(), mTasks.end(), task) != mTasks.end();
}

bool TTaskList::IsOrphanRequested(TTask const* task) const {
    return !mOrphanRequests.empty() &&
           std::find(mOrphanRequests.begin(), mOrphanRequests.end(), task) != mOrphanRequests.end();
}

bool TTaskList::OrphanTask(TTask* task) {
    auto it = std::find(mTasks.begin(), mTasks.end(), task);
    if (it == mTasks.end()) return false;
    if (mRunning) {
        mOrphanRequests.push_back(task);
    } else {
        mTasks.erase(it);
    }
    return true;
}

void TTaskList::DestroyAll() {
    if (mRunning) {
        for (TTask* task : mTasks) {
            mOrphanRequests.push_back(task);
            mDestroyRequests.push_back(task);
        }
        return;
    }
    std::list<TTask*> doomed;
    doomed.swap(mTasks);
    for (TTask* task : doomed) delete task;
}

void TTaskList::DoAll(TTask::ETaskContext context) {
    mRunning = true;
    for (auto it = mTasks.begin(); it != mTasks.end();) {
        auto next = std::next(it);
        TTask* task = *it;
        if (!IsOrphanRequested(task) && task->Ready(context) && !task->DoTask()) {
            mTasks.erase(it);
            auto pending = std::find(mDestroyRequests.begin(), mDestroyRequests.end(), task);
            if (pending != mDestroyRequests.end()) mDestroyRequests.erase(pending);
            delete task;
        }
        it = next;
    }
    mRunning = false;
    std::vector<TTask*> orphans;
    orphans.swap(mOrphanRequests);
    for (TTask* task : orphans) {
        auto found = std::find(mTasks.begin(), mTasks.end(), task);
        if (found != mTasks.end()) mTasks.erase(found);
    }
    std::vector<TTask*> doomed;
    doomed.swap(mDestroyRequests);
    for (TTask* task : doomed) delete task;
}
