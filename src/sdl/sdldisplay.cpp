#include "sdl/sdldisplay.h"

#include <SDL2/SDL.h>

#include <string>

#include "core/base/debug.h"
#include "sdl/librarykeeper.h"
#include "sdl/x11window.h"

TSdlDisplay::~TSdlDisplay() {
    UseDefaultCursor();
    if (mContext) {
        SDL_GL_MakeCurrent(mWindow, nullptr);
        SDL_GL_DeleteContext(mContext);
        mContext = nullptr;
    }
    if (mWindow) {
        SDL_DestroyWindow(mWindow);
        mWindow = nullptr;
    }
    if (mVideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool TSdlDisplay::UsableVideoDriver(char const* driver, char const* requested) {
    if (!driver) return false;
    bool const headless = SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0;
    return !headless || (requested && *requested);
}

bool TSdlDisplay::Create(int width, int height, char const* title) {
    // The video system and the GL context load the driver's libraries.
    TLibraryKeeper const driverLibraries;
    if (!mVideoStarted) {
        // The close box becomes a close request of the game, never a quit of its own.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return Refuse(std::string("Cannot start the video system: ") + SDL_GetError());
        }
        mVideoStarted = true;
        char const* driver = SDL_GetCurrentVideoDriver();
        WriteDbg("Video driver: %s", driver ? driver : "(none)");
        if (!UsableVideoDriver(driver, SDL_getenv("SDL_VIDEODRIVER"))) {
            // SDL found no display and fell back to drawing into memory: nobody would see
            // the game. Headless runs ask for that driver by name.
            std::string const chosen = driver;
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            mVideoStarted = false;
            return Refuse("No display found (SDL chose its \"" + chosen +
                          "\" driver); run the game on a desktop, or set SDL_VIDEODRIVER=" + chosen +
                          " to run it without a window");
        }
    }
    mWidth = width;
    mHeight = height;
    if (!mWindow) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        mWindow = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!mWindow) return Refuse(std::string("Cannot create the game window: ") + SDL_GetError());
    }
    if (!mContext) {
        mContext = SDL_GL_CreateContext(mWindow);
        if (!mContext) return Refuse(std::string("Cannot create the OpenGL context: ") + SDL_GetError());
        // They stay when the display closes: the next start of the game in this process finds
        // them loaded instead of loading them afresh, which leaves memory behind each time.
        driverLibraries.KeepLoadedSince();
    }
    mFailure.clear();
    UpdateLetterbox();
    return true;
}

bool TSdlDisplay::Refuse(std::string const& why) {
    mFailure = why;
    WriteDbg("%s", why.c_str());
    return false;
}

bool TSdlDisplay::SetMode(int width, int height, bool fullscreen) {
    if (!mWindow) return false;
    mWidth = width;
    mHeight = height;
    bool ok = true;
    if (fullscreen != IsFullscreen()) {
        int failed = 0;
        if (mFailNextSwitch) {
            mFailNextSwitch = false;
            failed = SDL_SetError("the switch was refused");
        } else {
            failed = SDL_SetWindowFullscreen(mWindow, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
        if (failed != 0) {
            WriteDbg(fullscreen ? "Cannot switch to full screen: %s" : "Cannot switch to a window: %s",
                     SDL_GetError());
            ok = false;
        }
    }
    if (IsFullscreen()) {
        CoverDisplay();
    } else {
        SDL_SetWindowSize(mWindow, width, height);
        SDL_SetWindowPosition(mWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    UpdateLetterbox();
    return ok;
}

void TSdlDisplay::CoverDisplay() {
    int const index = SDL_GetWindowDisplayIndex(mWindow);
    SDL_Rect bounds;
    if (index < 0 || SDL_GetDisplayBounds(index, &bounds) != 0) return;
    int width = 0;
    int height = 0;
    // A window manager has made the window the display's size: nothing to do.
    if (!TX11Window::Size(mWindow, &width, &height) || (width == bounds.w && height == bounds.h)) return;
    WriteDbg("Full screen: no window manager took the window over the display; it is moved there");
    TX11Window::Cover(mWindow, bounds.x, bounds.y, bounds.w, bounds.h);
}

bool TSdlDisplay::IsFullscreen() const {
    return mWindow && (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN) != 0;
}

void TSdlDisplay::Show() {
    if (mWindow) SDL_ShowWindow(mWindow);
}

void TSdlDisplay::Raise() {
    if (mWindow) SDL_RaiseWindow(mWindow);
}

void TSdlDisplay::Minimise() {
    if (mWindow) SDL_MinimizeWindow(mWindow);
}

void TSdlDisplay::SetTitle(char const* title) {
    if (mWindow) SDL_SetWindowTitle(mWindow, title);
}

void TSdlDisplay::MakeCurrent() {
    if (IsOpen() && SDL_GL_MakeCurrent(mWindow, mContext) != 0) {
        WriteDbg("Cannot make the OpenGL context current: %s", SDL_GetError());
    }
}

void TSdlDisplay::SetSwapInterval() {
    // Some drivers (the headless ones among them) cannot wait for the refresh; they draw at once.
    if (IsOpen()) SDL_GL_SetSwapInterval(1);
}

void TSdlDisplay::Swap() {
    if (IsOpen()) SDL_GL_SwapWindow(mWindow);
}

int TSdlDisplay::PixelSize() const {
    if (!IsOpen()) return 0;
    int bits = 0;
    for (SDL_GLattr attr : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE, SDL_GL_ALPHA_SIZE}) {
        int size = 0;
        if (SDL_GL_GetAttribute(attr, &size) == 0) bits += size;
    }
    return bits;
}

void TSdlDisplay::UpdateLetterbox() {
    if (!mWindow) return;
    int ww = 0;
    int wh = 0;
    int pw = 0;
    int ph = 0;
    SDL_GetWindowSize(mWindow, &ww, &wh);
    SDL_GL_GetDrawableSize(mWindow, &pw, &ph);
    if (pw <= 0 || ph <= 0) {
        pw = ww;
        ph = wh;
    }
    // SDL reports the size it asked for, which the window may not have been given; the X server
    // knows the size the window has (there a window unit is a pixel).
    int nativeWidth = 0;
    int nativeHeight = 0;
    if (TX11Window::Size(mWindow, &nativeWidth, &nativeHeight) && nativeWidth > 0 && nativeHeight > 0) {
        ww = pw = nativeWidth;
        wh = ph = nativeHeight;
    }
    mLetterbox.Set(mWidth, mHeight, ww, wh, pw, ph);
}

uint32_t TSdlDisplay::WindowId() const {
    return mWindow ? SDL_GetWindowID(mWindow) : 0;
}

bool TSdlDisplay::PointerInContent() const {
    if (!mWindow || (!mAssumePointerOver && SDL_GetMouseFocus() != mWindow)) return false;
    int wx = 0;
    int wy = 0;
    SDL_GetMouseState(&wx, &wy);
    int cx = 0;
    int cy = 0;
    mLetterbox.WindowToContent(wx, wy, &cx, &cy);
    return mLetterbox.ContainsContentPoint(cx, cy);
}

void TSdlDisplay::WarpToContent(int x, int y) {
    if (!mWindow) return;
    int wx = 0;
    int wy = 0;
    mLetterbox.ContentToWindow(x, y, &wx, &wy);
    SDL_WarpMouseInWindow(mWindow, wx, wy);
}

bool TSdlDisplay::SystemCursorVisible() const {
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

void TSdlDisplay::ShowSystemCursor(bool show) {
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool TSdlDisplay::SetColorCursor(uint32_t const* pixels, int width, int height, int hotX, int hotY) {
    if (!pixels || width <= 0 || height <= 0) return false;
    // SDL refuses a hot spot outside the image.
    hotX = hotX < 0 ? 0 : (hotX >= width ? width - 1 : hotX);
    hotY = hotY < 0 ? 0 : (hotY >= height ? height - 1 : hotY);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), width, height,
                                                              32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        WriteDbg("Cannot make the cursor image: %s", SDL_GetError());
        return false;
    }
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
    SDL_FreeSurface(surface);
    if (!cursor) {
        WriteDbg("Cannot make the hardware cursor: %s", SDL_GetError());
        return false;
    }
    SDL_SetCursor(cursor);
    // The old cursor goes only once it is no longer the one in use.
    if (mColorCursor) SDL_FreeCursor(mColorCursor);
    mColorCursor = cursor;
    return true;
}

void TSdlDisplay::UseDefaultCursor() {
    if (!mColorCursor) return;
    if (SDL_Cursor* arrow = SDL_GetDefaultCursor()) SDL_SetCursor(arrow);
    SDL_FreeCursor(mColorCursor);
    mColorCursor = nullptr;
}
