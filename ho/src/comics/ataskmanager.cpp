/*
 * Registers running comics tasks by id without owning them: the modal window that adopted a task
 * holds it. PushTask stamps a task and enters it, RemoveTask drops the entry, and FlushTasks ends
 * what is left when a scene is replaced or the manager goes. mFlushing ties them together: while
 * it is set, nothing can be added or removed.
 */
#include "comics/ataskmanager.h"

#include "comics/animationengine.h"
#include "core/base/debug.h"
#include "core/script/script.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "tasks/idtask.h"

char const* const TATaskManager::kOwnerName = "TATaskManager";

TATaskManager::TATaskManager(TFX_Layered_Scene* scene) : mScene(scene) {}

TATaskManager::~TATaskManager() {
    FlushTasks();
}

bool TATaskManager::PushTask(str typeName, TIDTask* task, bool resumable) {
    if (!task) return false;
    TWindowManager* windows = TWindowManager::GetInstance();
    TModalWindow* modal = windows ? windows->GetTopModalWindow() : nullptr;
    if (mFlushing || !modal) {
        WriteDbg("TATaskManager: task '%s' refused (%s)", typeName.c_str(),
                 mFlushing ? "the scene's tasks are ending" : "no modal window to run it");
        delete task;
        return false;
    }
    unsigned int const id = mNextTaskId++;
    task->mTypeName = typeName;
    task->mTaskId = id;
    task->mScriptId = mPlayer ? static_cast<uint32_t>(mPlayer->GetSceneCounter()) : 0;
    task->mResumable = resumable;
    task->SetDelay(0, false, true, false);
    task->MoveToClock(modal->GetClock());
    task->mOwnerName = kOwnerName;
    task->mComicsManager = this;
    modal->AdoptTask(task);
    mTasks[id] = TEntry{task, modal};
    return true;
}

void TATaskManager::RemoveTask(unsigned int id) {
    if (mFlushing) return;
    mTasks.erase(id);
}

void TATaskManager::FlushTasks() {
    if (mFlushing) return;
    mFlushing = true;
    // Swapped out first, so that a task's deletion cannot disturb the map being walked.
    std::map<unsigned int, TEntry> tasks;
    tasks.swap(mTasks);
    for (auto const& entry : tasks) {
        TIDTask* task = entry.second.task;
        // OrphanTask hands the task back only if that window still holds it; only then is it ours
        // to delete.
        if (entry.second.modal && entry.second.modal->OrphanTask(task)) {
            delete task;  // still posts its "TaskIsDone", with its old scene counter
        } else {
            // Held by no list we know (or gone with its window): it must not call back here.
            task->mComicsManager = nullptr;
        }
    }
    mFlushing = false;
}

void TATaskManager::Task_StopByRunController(str typeName) {
    // Tasks without a match are left alone, and a matching one stays registered until it ends.
    for (auto const& entry : mTasks)
        if (entry.second.task->mTypeName == typeName) entry.second.task->mRepeat = false;
}

std::map<unsigned int, TIDTask*> TATaskManager::GetTasks() const {
    std::map<unsigned int, TIDTask*> tasks;
    for (auto const& entry : mTasks) tasks[entry.first] = entry.second.task;
    return tasks;
}
