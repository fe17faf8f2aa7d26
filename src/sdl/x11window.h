// The game window as the X server has it. SDL takes a switch to full screen for done once it has
// asked the window manager for it: with no window manager to carry it out (a bare X server, a
// virtual display) the window keeps its size and place while SDL reports the display's size as
// the window's and as its drawable's. The server's own answer is the truth, and without a window
// manager the window can be moved over the display directly. Windows of other video drivers (and
// builds without Xlib) have no answer here.
#pragma once

struct SDL_Window;

class TX11Window {
public:
    // The window's size in pixels as the X server has it (X11 draws one pixel per window unit);
    // false when the window is not an X11 window.
    static bool Size(SDL_Window* window, int* width, int* height);
    // Moves and sizes the window to the rectangle of the screen (root coordinates) and waits
    // until the server has done it; false when the window is not an X11 window.
    static bool Cover(SDL_Window* window, int x, int y, int width, int height);
};
