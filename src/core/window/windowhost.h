// What the window manager asks of the platform: time, foreground state, whether the display
// can be drawn, the exit request, the configuration and the platform's task list. The
// default answers come from TPlatform; tests install their own.
#pragma once

#include <cstdint>

#include "core/base/str.h"
#include "core/task/task.h"

class TWindowHost {
public:
    virtual ~TWindowHost() = default;

    virtual uint32_t Timer();
    virtual bool IsForeground();
    virtual bool GetDisplayReady();
    virtual void Exit();
    virtual str GetConfig(str key, str defaultValue);
    // Runs the platform's task list in the given pass; nothing without a platform.
    virtual void RunPlatformTasks(TTask::ETaskContext context);
    // Hands a task to the platform's task list; false (task not taken) without a platform.
    virtual bool AdoptPlatformTask(TTask* task);
};
