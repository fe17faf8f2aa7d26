// The platform facade singleton: configuration, time, tasks and the platform services
// that every other part of the engine reaches through TPlatform::GetInstance().
#pragma once

#include <cstdint>

#include "core/base/str.h"
#include "core/task/tasklist.h"

class TAssetManager;
class TWindowManager;
class TPlatformData;
class TRandom;

class TPlatform {
public:
    explicit TPlatform(TPlatformData* data);
    ~TPlatform();
    TPlatform(TPlatform const&) = delete;
    TPlatform& operator=(TPlatform const&) = delete;

    static TPlatform* GetInstance() { return mPlatform; }

    // The configuration store. Static: usable before the platform exists.
    static str GetConfig(str key, str defaultValue);
    static void SetConfig(str key, str value);
    static bool IsEnabled(str key);

    static char const* kLargeVRAMUsage;
    static char const* kSoftwareTextureCulling;
    static char const* kKeepOGGUncompressed;
    static char const* kQZGameMedalName;
    static char const* kQZGameModeName;
    static char const* kQZGameHandle;
    static char const* kVerboseDebug;
    static char const* kOverlayWindowMouseEvents;
    static char const* kAutoMergeMask;
    static char const* kUTF8Mode;
    static char const* kTextGraphicSpriteRender;
    static char const* kVsyncWindowedMode;
    static char const* kAdjustAnimatedParticles;
    static char const* kFixButtonMaskScaling;
    static char const* kSpriteAlwaysTestChildren;
    static char const* kFlashMajorVersion;
    static char const* kEncryptionKey;
    static char const* kGameVersion;
    static char const* kPublisherName;
    static char const* kGameName;
    static char const* kInstallKey;
    static char const* kFirstPeek;
    static char const* kComputerId;
    static char const* kDownloadURL;
    static char const* kCheatMode;

    // Milliseconds since the program started (monotonic).
    static uint32_t Timer();
    // Tests put a clock of their own behind Timer(); null restores the real one.
    using TTimerSource = uint32_t (*)();
    static void SetTimerSource(TTimerSource source) { mTimerSource = source; }

    bool InitSound();
    void Exit(int code);
    void CreateApplicationWindow();
    static void RegisterFiles();

    TTaskList* GetTaskList();
    void AdoptTask(TTask* task);
    bool OrphanTask(TTask* task);
    TRandom* Rand();
    TAssetManager* GetAssetManager();
    // The window manager of the platform data; null before it is made and after teardown.
    TWindowManager* GetWindowManager();
    TPlatformData* GetData() { return mData; }
    TTaskList* GetRefreshListeners() { return &mRefreshListeners; }

    // Set once "legacylinewrap" has been written: the text layout reads it.
    static bool LegacyLineWrapRequested() { return mLegacyLineWrap; }

private:
    static void LegacyLineWrapHook() { mLegacyLineWrap = true; }

    static TPlatform* mPlatform;
    static bool mLegacyLineWrap;
    static TTimerSource mTimerSource;
    TPlatformData* mData = nullptr;
    TTaskList mRefreshListeners;
};
