/*
 * Passes the window manager's requests to the platform and stays usable before one exists:
 * foreground and display ready then count as true, while exit and task passes do nothing.
 */
#include "core/window/windowhost.h"

#include "core/platform/platform.h"

uint32_t TWindowHost::Timer() {
    return TPlatform::Timer();
}

bool TWindowHost::IsForeground() {
    TPlatform* platform = TPlatform::GetInstance();
    return !platform || platform->IsForeground();
}

bool TWindowHost::GetDisplayReady() {
    TPlatform* platform = TPlatform::GetInstance();
    return !platform || platform->GetDisplayReady();
}

void TWindowHost::Exit() {
    if (TPlatform* platform = TPlatform::GetInstance()) platform->Exit(0);
}

str TWindowHost::GetConfig(str key, str defaultValue) {
    return TPlatform::GetConfig(key, defaultValue);
}

void TWindowHost::RunPlatformTasks(TTask::ETaskContext context) {
    TPlatform* platform = TPlatform::GetInstance();
    if (TTaskList* tasks = platform ? platform->GetTaskList() : nullptr) tasks->DoAll(context);
}

bool TWindowHost::AdoptPlatformTask(TTask* task) {
    TPlatform* platform = TPlatform::GetInstance();
    // Tested before the hand-over, because false tells the caller that the task was not taken.
    if (!platform || !platform->GetTaskList()) return false;
    platform->AdoptTask(task);
    return true;
}
