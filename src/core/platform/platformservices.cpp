#include "core/platform/platformservices.h"

#include "core/asset/assetmanager.h"
#include "core/text/stringtable.h"
#include "core/window/windowmanager.h"

TPlatformServices::TPlatformServices() {
    mStringTable = new TStringTable;
    mAssetManager = new TAssetManager;
    mWindowManager = new TWindowManager;
    // The pointer moved: the window manager redraws the engine cursor on its next frame.
    mHooks.invalidateScreen = [] {
        if (TWindowManager* windows = TWindowManager::GetInstance()) windows->InvalidateScreen();
    };
    // The event pump waits until the window manager's next frame or task is due.
    mHooks.windowTimeUntilDue = []() -> unsigned int {
        TWindowManager* windows = TWindowManager::GetInstance();
        return windows ? windows->TimeUntilDue() : TTask::kNotDue;
    };
}

TPlatformServices::~TPlatformServices() {
    ReleaseWindowsAndTasks();
    delete mStringTable;
    mStringTable = nullptr;
    delete mAssetManager;
    mAssetManager = nullptr;
}

void TPlatformServices::ReleaseWindowsAndTasks() {
    delete mWindowManager;
    mWindowManager = nullptr;
    mTaskList.DestroyAll();
}

uint32_t TPlatformServices::MillisecondsBetween(int64_t originUs, int64_t nowUs) {
    double ms = (static_cast<double>(nowUs) - static_cast<double>(originUs)) / 1000.0;
    if (!(ms > 0.0)) return 0;
    if (ms >= 4294967295.0) return 0xFFFFFFFFu;
    return static_cast<uint32_t>(ms);
}
