// The game window and its OpenGL context on SDL: a window whose content is exactly the
// display size, or the desktop-sized full-screen window with the picture letter-boxed.
#pragma once

#include <cstdint>
#include <string>

#include "sdl/letterbox.h"

struct SDL_Cursor;
struct SDL_Window;

class TSdlDisplay {
public:
    TSdlDisplay() = default;
    ~TSdlDisplay();
    TSdlDisplay(TSdlDisplay const&) = delete;
    TSdlDisplay& operator=(TSdlDisplay const&) = delete;

    // Creates the hidden window of width x height and its GL context (compatibility profile,
    // double buffered, 8 bits a channel). False, with a log line, when either cannot be made.
    bool Create(int width, int height, char const* title);
    // Whether the game may run on the video driver SDL chose: a driver without a display
    // ("offscreen", "dummy") only when SDL_VIDEODRIVER asked for one (requested, may be null).
    static bool UsableVideoDriver(char const* driver, char const* requested);
    bool IsOpen() const { return mWindow != nullptr && mContext != nullptr; }
    // Why the last Create failed, as it was logged; empty once the display opened.
    std::string const& Failure() const { return mFailure; }

    // A centred window of width x height, or the desktop-sized full-screen window. False, with
    // a log line, when the system refuses the switch; the window then stays as it was.
    bool SetMode(int width, int height, bool fullscreen);
    // Whether the window is full screen now.
    bool IsFullscreen() const;
    // Tests: the next switch between full screen and a window is refused as the system
    // would refuse it.
    void FailNextSwitch() { mFailNextSwitch = true; }
    void Show();
    void Raise();
    void Minimise();
    void SetTitle(char const* title);

    // Makes the context current and asks for buffer swaps at the display's refresh.
    void MakeCurrent();
    void SetSwapInterval();
    void Swap();
    // Bits per pixel of the context's colour buffer.
    int PixelSize() const;

    // Follows the window's real size (the X server's answer where SDL's may be stale) and its
    // drawable's; call after any change of mode or size.
    void UpdateLetterbox();
    TLetterbox const& Letterbox() const { return mLetterbox; }
    uint32_t WindowId() const;
    SDL_Window* Window() const { return mWindow; }
    void* Context() const { return mContext; }

    // The pointer, in content coordinates, and whether it is over the picture.
    bool PointerInContent() const;
    void WarpToContent(int x, int y);

    bool SystemCursorVisible() const;
    void ShowSystemCursor(bool show);
    // Makes the system cursor the image of width x height packed 0xAARRGGBB pixels (rows of
    // width pixels) with its hot spot at (hotX, hotY); false, with a log line, when refused.
    bool SetColorCursor(uint32_t const* pixels, int width, int height, int hotX, int hotY);
    // Gives the system cursor back its ordinary arrow.
    void UseDefaultCursor();

    // Video drivers without pointer focus (the headless one) never report the pointer over
    // the window; tests say it is.
    void AssumePointerOver(bool over) { mAssumePointerOver = over; }

private:
    // Logs why the display cannot open and keeps it for Failure(); false.
    bool Refuse(std::string const& why);
    // In full screen, the window over its whole display when no window manager put it there.
    void CoverDisplay();

    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    bool mVideoStarted = false;
    int mWidth = 0;
    int mHeight = 0;
    TLetterbox mLetterbox;
    SDL_Cursor* mColorCursor = nullptr;
    bool mAssumePointerOver = false;
    bool mFailNextSwitch = false;
    std::string mFailure;
};
