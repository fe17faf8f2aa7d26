// The platform layer of the engine on SDL: the platform services (window and OpenGL context,
// event pump, clock, cursor, clipboard, browser) and where the data folders are. It installs
// the OpenGL and OpenAL back ends when it is made.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/str.h"
#include "core/math/point.h"
#include "core/platform/event.h"
#include "core/platform/platformservices.h"
#include "sdl/rawevent.h"

class TPlatform;
class TTexture;
class TEventPump;
class TSdlDisplay;
class TSdlDisplayHost;
class TFrameRateLog;
class TLetterbox;
class TMovieWindowProcess;
struct SDL_Window;

using TMainCallback = void (*)(TPlatform*, char const*);

class TPlatformData : public TPlatformServices {
public:
    TPlatformData(int argc, char** argv, bool);
    ~TPlatformData() override;
    TPlatformData(TPlatformData const&) = delete;
    TPlatformData& operator=(TPlatformData const&) = delete;

    // The SDL platform data behind a platform facade; null when the facade runs on other
    // platform services.
    static TPlatformData* Of(TPlatform* platform);

    void Exit(int code) override;
    float GetViewPortScale(float* scale) const;
    str GetProductName() const override;
    // The movie window (made when first asked for; its program starts when a movie needs it or
    // at the warm-up).
    TMovieWindow* GetMovieWindow() override;
    // Starts the movie window and its player hidden, so that the first movie shows at once;
    // nothing without a display or with the configuration value "moviewarmup" 0.
    void WarmUpMovieWindow();

    // The folder names that the data folders take (see the constructor).
    static str GameFolderName();
    static str PublisherFolderName();
    // The user's home: $HOME when it is an absolute path, else empty.
    static std::string HomeFolder();
    // The user's data root: $XDG_DATA_HOME, else ~/.local/share; empty without a home.
    static std::string DataHome();
    static std::string DesktopFolder();

    int64_t mTimerOrigin = 0;  // steady-clock microseconds
    SDL_Window* mWindow = nullptr;
    bool mQuitRequested = false;
    // The status the program ends with: the first non-zero code given to Exit.
    int mExitCode = 0;
    // Set when the content folder is missing or empty (logged); the program does not start.
    bool mContentMissing = false;
    TMainCallback mMainCallback = nullptr;
    bool mForeground = true;
    bool mCloseRequested = false;
    char mBundlePath[kPathSize] = {};
    float mViewPortScale = 1.0f;
    std::vector<TEvent> mEventQueue;
    bool mCursorShown = true;
    bool mFullscreen = false;
    void* mContext = nullptr;  // the SDL GL context
    int32_t mPixelSize = 0;

    // Event pump and clock (platformevents.cpp).
    void GetEvent(TEvent* out) override;
    uint32_t Timer() const override;
    static int64_t SteadyMicroseconds();
    bool IsForeground() const override { return mForeground; }
    TEventPump* GetEventPump();
    // Starts SDL's event queue; false with a log line when it cannot start.
    bool StartEvents();
    void StopEvents();
    // Whether a quit or a close request (the window's close box, SIGTERM, SIGINT) waits for
    // the program; asked by the window script's stop hook while a script runs.
    bool StopPending();
    void InstallScriptStopCheck();
    void RemoveScriptStopCheck();
    static constexpr uint32_t kStopLookMs = 50;
    uint32_t mLastStopLook = 0;

    // Display (platformdisplay.cpp).
    void SetDisplay(unsigned width, unsigned height, bool fullscreen) override;
    bool SetFullscreen(bool on) override;
    bool IsFullscreen() const override { return mFullscreen; }
    void GetDisplay(unsigned* width, unsigned* height, bool* fullscreen) const override;
    bool HasWindow() const override { return mWindow != nullptr; }
    void SwapDisplayMode();
    void HideApplication();
    // Frame hooks of the renderer around the OpenGL display handler (context current, letterbox,
    // texture refreshes; the frame-rate log). The renderer presents through SwapBuffers.
    bool BeginDraw(bool keepPrevious);
    void EndDraw(bool present);
    void SwapBuffers();
    // Where the display's picture sits in the window (letter-boxed in full screen).
    TLetterbox const* GetLetterbox() const;
    uint32_t GetWindowId() const;

    // Cursor and pointer (platformdisplay.cpp).
    // The cursor image with its hot spot: drawn by the engine over the content, or, when
    // hardware is asked for and the back end allows hardware cursors, by the system.
    void SetCursor(boost::shared_ptr<TTexture> image, TPoint hotSpot, bool hardware) override;
    void ShowCursor(bool show) override;
    void SetCursorPos(int x, int y) override;
    bool IsMouseInContent() const;
    // Re-measures the content area after the window moved or changed size.
    void BuildMouseTracker();
    void HideSystemCursorOverContent();
    void ShowSystemCursorOutsideContent();

    // Desktop services (platformdesktop.cpp).
    void SetWindowTitle(char const* title) override;
    void SetForeground() override;
    bool OpenBrowser(char const* url) override;
    bool StringToClipboard(str const& text) override;
    str StringFromClipboard() const override;

    // The clock behind Timer(), steady-clock microseconds; tests set their own.
    std::function<int64_t()> mClock;
    std::unique_ptr<TEventPump> mPump;
    std::unique_ptr<TSdlDisplay> mDisplay;
    std::unique_ptr<TSdlDisplayHost> mDisplayHost;
    std::unique_ptr<TFrameRateLog> mFrameRateLog;
    std::unique_ptr<TMovieWindowProcess> mMovieWindow;
    bool mEventsStarted = false;
    bool mFirstFrameFilled = false;
    // Set once the engine draws a cursor image of its own over the content.
    bool mEngineCursorSet = false;
    // Set once the first display has installed the built-in cursor image.
    bool mSystemCursorInstalled = false;
    unsigned mDisplayWidth = 0;
    unsigned mDisplayHeight = 0;
};
