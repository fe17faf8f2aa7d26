#include "ho/support/xscreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

Display* AsDisplay(void* display) {
    return static_cast<Display*>(display);
}

}  // namespace

TXScreen::TXScreen() {
    errno = 0;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        // Xlib returns no reason; the connection's last system error is the closest (a server
        // resetting between its clients gives "Resource temporarily unavailable" or "Connection
        // reset by peer"; the text of a server's refusal goes to the standard error).
        int const error = errno;
        char const* name = std::getenv("DISPLAY");
        mOpenFault = std::string("cannot open the X display (DISPLAY=") + (name ? name : "unset") +
                     "): " + (error ? std::strerror(error) : "no system error");
        return;
    }
    mDisplay = display;
    mRoot = DefaultRootWindow(display);
    mWidth = DisplayWidth(display, DefaultScreen(display));
    mHeight = DisplayHeight(display, DefaultScreen(display));
}

TXScreen::~TXScreen() {
    if (mDisplay) XCloseDisplay(AsDisplay(mDisplay));
}

uint32_t TXScreen::Pixel(int x, int y) const {
    if (!mDisplay) return 0xFFFFFFFFu;
    XImage* image = XGetImage(AsDisplay(mDisplay), mRoot, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xFFFFFFFFu;
    unsigned long const pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return static_cast<uint32_t>(pixel & 0xFFFFFFu);
}

void TXScreen::MovePointer(int x, int y) const {
    if (!mDisplay) return;
    XTestFakeMotionEvent(AsDisplay(mDisplay), -1, x, y, CurrentTime);
    XSync(AsDisplay(mDisplay), False);
}

void TXScreen::Click(int x, int y) const {
    if (!mDisplay) return;
    MovePointer(x, y);
    XTestFakeButtonEvent(AsDisplay(mDisplay), 1, True, CurrentTime);
    XTestFakeButtonEvent(AsDisplay(mDisplay), 1, False, CurrentTime);
    XSync(AsDisplay(mDisplay), False);
}
