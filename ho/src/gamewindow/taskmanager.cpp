#include "gamewindow/taskmanager.h"

#include "commander/supercommander.h"
#include "core/base/debug.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "tasks/idtask.h"
#include "tasks/messagetask.h"

char const* const TTaskManager::kOwnerName = "TaskManager";

TTaskManager::TTaskManager() : mMessageBoardPicture(TTexture::Get(TMessageTask::kBoardTexture)) {}

TTaskManager::~TTaskManager() {
    FlushTasks();
    UnbindLuaScripts();
}

bool TTaskManager::PushTask(str typeName, TIDTask* task, bool resumable) {
    if (!task) return false;
    if (mFlushing) {
        // A script resumed by the flush asks for a new task: the chapter is ending.
        WriteDbg("TaskManager: task %s refused, the chapter's tasks are ending", typeName.c_str());
        delete task;
        return false;
    }
    if (!mModal) {
        TWindowManager* windows = TWindowManager::GetInstance();
        mModal = windows ? windows->GetTopModalWindow() : nullptr;
    }
    if (!mModal) {
        WriteDbg("TaskManager: task %s refused, there is no modal window to run it", typeName.c_str());
        delete task;
        return false;
    }
    unsigned int const id = mNextTaskId++;
    task->mTypeName = typeName;
    task->mTaskId = id;
    SuperCommander* commander = SuperCommander::GetExisting();
    task->mScriptId = commander ? commander->GetCurrentId() : 0;
    task->mScriptGeneration = commander ? commander->GetGeneration() : 0;
    task->mResumable = resumable;
    // Due at once and on every pass of the list from now on.
    task->SetDelay(0, false, true, false);
    task->MoveToClock(mClock);
    task->mOwnerName = kOwnerName;
    task->mGameManager = this;
    mModal->AdoptTask(task);
    mTasks[id] = task;
    return true;
}

void TTaskManager::RemoveTask(unsigned int id) {
    // While flushing, the entries leave the registry as the flush takes them.
    mTasks.erase(id);
}

void TTaskManager::FlushTasks() {
    if (mFlushing) return;
    mFlushing = true;
    // The lowest id each time: a task's end may end others (a resumed script ending tasks by
    // type), and those leave the registry before the walk reaches them.
    while (!mTasks.empty()) {
        auto first = mTasks.begin();
        TIDTask* task = first->second;
        mTasks.erase(first);
        if (mModal && mModal->OrphanTask(task)) {
            delete task;
        } else {
            // Not ours to delete: whoever holds it now, its end must not reach this manager.
            task->mGameManager = nullptr;
        }
    }
    mFlushing = false;
}

void TTaskManager::FlushClocks() {
    for (auto const& entry : mTasks) entry.second->MoveToClock(nullptr);
}

void TTaskManager::EndTask(TIDTask* task) {
    if (!task) return;
    unsigned int const id = task->mTaskId;
    auto entry = mTasks.find(id);
    bool const registered = entry != mTasks.end() && entry->second == task;
    if (mModal && mModal->OrphanTask(task)) {
        delete task;  // its end takes its entry away
    } else if (registered) {
        task->mGameManager = nullptr;
    }
    if (registered) mTasks.erase(id);
}

void TTaskManager::EndTasks(str const& typeName, std::function<bool(TIDTask*)> const& pick) {
    std::vector<unsigned int> ids;
    for (TIDTask const* task : FindTasks(typeName)) ids.push_back(task->mTaskId);
    for (unsigned int const id : ids) {
        auto entry = mTasks.find(id);
        if (entry == mTasks.end()) continue;  // ended by a script the loop resumed
        if (!pick || pick(entry->second)) EndTask(entry->second);
    }
}

std::vector<TIDTask*> TTaskManager::FindTasks(str const& typeName) const {
    std::vector<TIDTask*> found;
    for (auto const& entry : mTasks) {
        if (entry.second->mTypeName == typeName) found.push_back(entry.second);
    }
    return found;
}
