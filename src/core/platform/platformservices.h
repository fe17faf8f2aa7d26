// What the platform facade (TPlatform) needs of the platform layer: the state both share
// (random generator, task lists, data folders, command line, version, the managers the
// platform owns, the hooks into the engine) and the services only a platform can give
// (clock, events, display, cursor, desktop), which the platform layer implements (on SDL:
// TPlatformData).
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/base/random.h"
#include "core/base/str.h"
#include "core/math/point.h"
#include "core/platform/event.h"
#include "core/platform/platformhooks.h"
#include "core/task/tasklist.h"

class TAssetManager;
class TStringTable;
class TTexture;
class TWindowManager;

class TMovieWindow;

class TPlatformServices {
public:
    static constexpr size_t kPathSize = 4096;

    // Makes the string table, the asset registry and the window manager.
    TPlatformServices();
    // Deletes what is left of them (see ReleaseWindowsAndTasks).
    virtual ~TPlatformServices();
    TPlatformServices(TPlatformServices const&) = delete;
    TPlatformServices& operator=(TPlatformServices const&) = delete;

    void Init() {}
    str GetVersion() const { return str(mVersion); }
    // Whole milliseconds from origin to now (both steady-clock microseconds), 0 when now is
    // earlier and 4294967295 when the span does not fit.
    static uint32_t MillisecondsBetween(int64_t originUs, int64_t nowUs);

    // The clock: milliseconds since the platform started.
    virtual uint32_t Timer() const = 0;
    // Events: the next event of the game's loop, an idle event (type 1) when nothing happened.
    virtual void GetEvent(TEvent* out) = 0;
    virtual bool IsForeground() const = 0;
    // The display.
    virtual void SetDisplay(unsigned width, unsigned height, bool fullscreen) = 0;
    virtual bool SetFullscreen(bool on) = 0;
    virtual bool IsFullscreen() const = 0;
    virtual void GetDisplay(unsigned* width, unsigned* height, bool* fullscreen) const = 0;
    // Whether a window is open (the display has been set up).
    virtual bool HasWindow() const = 0;
    // The cursor and the pointer, in content coordinates.
    virtual void SetCursor(boost::shared_ptr<TTexture> image, TPoint hotSpot, bool hardware) = 0;
    virtual void ShowCursor(bool show) = 0;
    virtual void SetCursorPos(int x, int y) = 0;
    // Desktop services.
    virtual void SetWindowTitle(char const* title) = 0;
    virtual void SetForeground() = 0;
    virtual bool OpenBrowser(char const* url) = 0;
    virtual bool StringToClipboard(str const& text) = 0;
    virtual str StringFromClipboard() const = 0;
    virtual str GetProductName() const = 0;
    // Asks the game's loop to end.
    virtual void Exit(int code) = 0;
    // The window Flash movies play in; null where the platform has none (the movie host then
    // shows a timed black screen).
    virtual TMovieWindow* GetMovieWindow() { return nullptr; }

    TRandom mRandom;
    str mCommandLine;
    char mUserFolder[kPathSize] = {};
    char mCommonFolder[kPathSize] = {};
    char mDesktopFolder[kPathSize] = {};
    char mVersion[kPathSize] = {};
    std::string mWindowTitle;
    TTaskList mRefreshList;
    TTaskList mTaskList;
    bool mRefreshPending = false;
    int32_t mCursorMode = 0;
    TPlatformHooks mHooks;
    TAssetManager* mAssetManager = nullptr;    // the asset registry
    TStringTable* mStringTable = nullptr;      // owned
    TWindowManager* mWindowManager = nullptr;  // made first, deleted first in the platform's teardown

protected:
    // Deletes the window manager, then every task of the platform task list: a platform
    // layer does this before it closes its display.
    void ReleaseWindowsAndTasks();
};
