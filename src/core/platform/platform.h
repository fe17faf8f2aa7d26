// The platform facade singleton: configuration, time, tasks and the platform services
// that every other part of the engine reaches through TPlatform::GetInstance().
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>

#include "core/base/str.h"
#include "core/math/point.h"
#include "core/platform/event.h"
#include "core/task/tasklist.h"

class TAssetManager;
class TWindowManager;
class TMovieWindow;
class TPlatformServices;
class TRandom;
class TSoundManager;
class TStringTable;
class TTexture;

class TPlatform {
public:
    // Takes the platform layer's services and state (owned).
    explicit TPlatform(TPlatformServices* data);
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

    // The code of an extended mouse event (type 6).
    enum ExtendedMouseEvents {
        kRightButtonUp = 0,
        kRightButtonDown = 1,
        kMiddleButtonUp = 2,
        kMiddleButtonDown = 3,
        kWheelRight = 4,   // horizontal wheel, delta of 0 or more
        kWheelLeft = 5,    // horizontal wheel, negative delta
        kWheelAway = 6,    // vertical wheel, delta of 0 or more (away from the user)
        kWheelToward = 7,  // vertical wheel, negative delta
    };

    // Milliseconds since the program started (monotonic), saturating at 4294967295.
    static uint32_t Timer();
    // Tests put a clock of their own behind Timer(); null restores the real one.
    using TTimerSource = uint32_t (*)();
    static void SetTimerSource(TTimerSource source) { mTimerSource = source; }

    // The next event of the game's loop; an idle event (type 1) when nothing happened.
    void GetEvent(TEvent* out);
    bool IsForeground() const;

    // The display: a window whose content is width x height, or the full screen with the
    // picture scaled to fit.
    void SetDisplay(unsigned width, unsigned height, bool fullscreen);
    bool SetFullscreen(bool on);
    bool IsFullscreen() const;
    void GetDisplay(unsigned* width, unsigned* height, bool* fullscreen) const;
    bool GetDisplayReady() const { return true; }

    // The engine's cursor and the pointer, in content coordinates. A hardware cursor is made
    // only while the back end's "mac_use_hw_cursors" option is "1"; an empty image is ignored.
    void SetCursor(boost::shared_ptr<TTexture> image, TPoint hotSpot, bool hardware);
    void ShowCursor(bool show);
    void SetCursorPos(int x, int y);
    void SetCursorPos(TPoint const& p) { SetCursorPos(p.x, p.y); }
    int GetCursorMode() const;

    // Desktop services.
    void SetWindowTitle(str title);
    void SetForeground();
    // Opens an http, https or mailto address with the desktop's handler; anything else is refused.
    void OpenBrowser(char const* url);
    bool StringToClipboard(str text);
    str StringFromClipboard();
    str GetProductName() const;
    str GetVersion() const;

    bool InitSound();
    // The sound manager, null before InitSound and after teardown.
    TSoundManager* GetSoundManager() { return mSoundManager; }
    // Replaces the sound manager (deleting the old one) with one the caller made (tests).
    void SetSoundManager(TSoundManager* manager);
    void Exit(int code);
    void CreateApplicationWindow();
    static void RegisterFiles();

    TTaskList* GetTaskList();
    void AdoptTask(TTask* task);
    bool OrphanTask(TTask* task);
    // The next number of the platform's random generator.
    uint32_t Rand();
    // Fills four words with a new unique identifier (machine, time, a random number).
    static void GenerateGUID(long* words);
    TAssetManager* GetAssetManager();
    // The window manager of the platform data; null before it is made and after teardown.
    TWindowManager* GetWindowManager();
    TPlatformServices* GetData() { return mData; }
    // The labelled texts of the program; null before the platform data exists.
    TStringTable* GetStringTable();
    // The platform's movie window; null where there is none.
    TMovieWindow* GetMovieWindow();
    TTaskList* GetRefreshListeners() { return &mRefreshListeners; }
    // The texture-refresh listeners: owned by the platform from adoption on.
    void AdoptTextureRefreshListener(TTask* task);
    bool OrphanTextureRefreshListener(TTask* task);

    // Set once "legacylinewrap" has been written: the text layout reads it.
    static bool LegacyLineWrapRequested() { return mLegacyLineWrap; }

private:
    friend class TConfig;  // saves and restores the line-wrap request with the store
    static void LegacyLineWrapHook() { mLegacyLineWrap = true; }

    static TPlatform* mPlatform;
    static bool mLegacyLineWrap;
    static TTimerSource mTimerSource;
    TPlatformServices* mData = nullptr;
    TTaskList mRefreshListeners;
    TSoundManager* mSoundManager = nullptr;
};
