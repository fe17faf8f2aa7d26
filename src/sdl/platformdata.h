// The platform-specific state of the engine on SDL: folders, timer origin, event queue,
// task lists and the managers the platform owns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/random.h"
#include "core/base/str.h"
#include "core/platform/event.h"
#include "core/task/tasklist.h"

class TAssetManager;
class TWindowManager;
class TPlatform;
struct SDL_Window;

using TMainCallback = void (*)(TPlatform*, char const*);

class TPlatformData {
public:
    static constexpr size_t kPathSize = 4096;

    TPlatformData(int argc, char** argv, bool);
    ~TPlatformData();
    TPlatformData(TPlatformData const&) = delete;
    TPlatformData& operator=(TPlatformData const&) = delete;

    void Init() {}
    void Exit(int code);
    float GetViewPortScale(float* scale) const;
    str GetProductName() const;

    // The folder names that the data folders take (see the constructor).
    static str GameFolderName();
    static str PublisherFolderName();
    // The user's data root: $XDG_DATA_HOME, else ~/.local/share.
    static std::string DataHome();
    static std::string DesktopFolder();

    TRandom mRandom;
    int64_t mTimerOrigin = 0;  // steady-clock microseconds
    SDL_Window* mWindow = nullptr;
    bool mQuitRequested = false;
    TMainCallback mMainCallback = nullptr;
    str mCommandLine;
    bool mForeground = true;
    bool mCloseRequested = false;
    char mBundlePath[kPathSize] = {};
    char mUserFolder[kPathSize] = {};
    char mCommonFolder[kPathSize] = {};
    char mDesktopFolder[kPathSize] = {};
    char mVersion[kPathSize] = {};
    TTaskList mRefreshList;
    TTaskList mTaskList;
    bool mRefreshPending = false;
    float mViewPortScale = 1.0f;
    std::vector<TEvent> mEventQueue;
    bool mCursorShown = true;
    bool mFullscreen = false;
    void* mContext = nullptr;  // the SDL GL context
    int32_t mCursorMode = 0;
    std::string mWindowTitle;
    int32_t mPixelSize = 0;
    TAssetManager* mAssetManager = nullptr;  // the asset registry, made with the platform data
    TWindowManager* mWindowManager = nullptr;  // made first, deleted first in the platform's teardown
};
