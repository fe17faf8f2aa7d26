/*
 * Asks the X server directly for a window's size and moves or resizes it through Xlib, going round
 * SDL's own bookkeeping. Both public calls first get the display and window handles from SDL
 * through one helper and give up when it fails. Where SDL has no X11 support, stubs return false.
 */
#include "sdl/x11window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

bool X11Of(SDL_Window* window, Display** display, Window* xwindow) {
    if (!window) return false;
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo fails unless the caller has filled in the version first.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
    *display = info.info.x11.display;
    *xwindow = info.info.x11.window;
    return *display != nullptr && *xwindow != 0;
}

}  // namespace

bool TX11Window::Size(SDL_Window* window, int* width, int* height) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!X11Of(window, &display, &xwindow)) return false;
    XWindowAttributes attributes;
    // Zero is Xlib's failure status; the outputs then stay untouched.
    if (XGetWindowAttributes(display, xwindow, &attributes) == 0) return false;
    *width = attributes.width;
    *height = attributes.height;
    return true;
}

bool TX11Window::Cover(SDL_Window* window, int x, int y, int width, int height) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (width <= 0 || height <= 0 || !X11Of(window, &display, &xwindow)) return false;
    XMoveResizeWindow(display, xwindow, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XRaiseWindow(display, xwindow);
    XSync(display, False);
    return true;
}

#else

// An SDL built without X11 makes no X11 windows.
bool TX11Window::Size(SDL_Window*, int*, int*) {
    return false;
}

bool TX11Window::Cover(SDL_Window*, int, int, int, int) {
    return false;
}

#endif
