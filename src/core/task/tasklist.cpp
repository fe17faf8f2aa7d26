/*
 * Runs owned tasks in passes while keeping the list steady under the loop. While mRunning is set,
 * OrphanTask and DestroyAll only note their wishes, and DoAll carries them out after its loop. The
 * one entry erased during the loop is the current task, when its DoTask returns false.
 */
#include "core/task/tasklist.h"

#include <algorithm>

namespace {

template <typename List>
bool RemoveFirst(List& list, TTask const* task) {
    auto it = std::find(list.begin(), list.end(), task);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

TTaskList::~TTaskList() {
    // Makes DestroyAll delete at once instead of queueing for the end of a pass.
    mRunning = false;
    DestroyAll();
}

void TTaskList::AdoptTask(TTask* task) {
    if (task) mTasks.push_back(task);
}

unsigned int TTaskList::TimeUntilDue() const {
    // kNotDue is the largest unsigned value, so any real time replaces it: 250, 40 and kNotDue
    // give 40.
    unsigned int soonest = TTask::kNotDue;
    for (TTask const* task : mTasks) {
        if (IsOrphanRequested(task)) continue;
        unsigned int const due = task->TimeUntilDue();
        if (due < soonest) soonest = due;
        if (soonest == 0) break;
    }
    return soonest;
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
        if (!IsOrphanRequested(task)) mOrphanRequests.push_back(task);
        // The caller owns the task again: a DestroyAll earlier in this pass must not delete it.
        mDestroyRequests.erase(std::remove(mDestroyRequests.begin(), mDestroyRequests.end(), task),
                               mDestroyRequests.end());
    } else {
        mTasks.erase(it);
    }
    return true;
}

void TTaskList::DestroyAll() {
    if (mRunning) {
        for (TTask* task : mTasks) {
            // A second DestroyAll in the same pass must not queue a task twice.
            if (std::find(mDestroyRequests.begin(), mDestroyRequests.end(), task) != mDestroyRequests.end()) {
                continue;
            }
            if (!IsOrphanRequested(task)) mOrphanRequests.push_back(task);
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
    // A task adopted during the pass still runs in it, unless the last entry was the one running,
    // as its successor was already the end.
    for (auto it = mTasks.begin(); it != mTasks.end();) {
        // The successor is read first: the task may end itself below.
        auto next = std::next(it);
        TTask* task = *it;
        if (!IsOrphanRequested(task) && task->Ready(context) && !task->DoTask()) {
            mTasks.erase(it);
            // The task is deleted just below, so a request left here would delete it twice.
            RemoveFirst(mDestroyRequests, task);
            // A later task made at the same address must not inherit a pending removal.
            mOrphanRequests.erase(std::remove(mOrphanRequests.begin(), mOrphanRequests.end(), task),
                                  mOrphanRequests.end());
            delete task;
        }
        it = next;
    }
    mRunning = false;
    std::vector<TTask*> orphans;
    // The requests are swapped out first, so a task destructor that calls back into this list
    // cannot disturb the vectors being walked.
    orphans.swap(mOrphanRequests);
    for (TTask* task : orphans) RemoveFirst(mTasks, task);
    std::vector<TTask*> doomed;
    doomed.swap(mDestroyRequests);
    for (TTask* task : doomed) delete task;
}
