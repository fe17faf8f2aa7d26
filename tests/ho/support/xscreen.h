// The X server's screen as a player sees it, for tests that run the game in a real window: its
// size, the colour it shows at a point (read from the screen itself, not from the game's
// buffers), and its own pointer moved and clicked (the XTest extension), as a mouse would.
#pragma once

#include <cstdint>
#include <string>

class TXScreen {
public:
    // The display named by DISPLAY; not open without one.
    TXScreen();
    ~TXScreen();
    TXScreen(TXScreen const&) = delete;
    TXScreen& operator=(TXScreen const&) = delete;

    bool IsOpen() const { return mDisplay != nullptr; }
    // Why the display is not open (which display, and what the connection met); empty when
    // open.
    std::string const& OpenFault() const { return mOpenFault; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    // The colour shown at (x, y) as 0xRRGGBB; 0xFFFFFFFF when it cannot be read.
    uint32_t Pixel(int x, int y) const;
    // The pointer moved to (x, y) of the screen.
    void MovePointer(int x, int y) const;
    // The pointer moved to (x, y) and the first button pressed and released there.
    void Click(int x, int y) const;

private:
    void* mDisplay = nullptr;
    unsigned long mRoot = 0;
    int mWidth = 0;
    int mHeight = 0;
    std::string mOpenFault;
};
