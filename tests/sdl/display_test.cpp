#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/debug.h"
#include "core/math/color.h"
#include "core/math/urect.h"
#include "core/render/renderer.h"
#include "gl/glheaders.h"
#include "sdl/eventpump.h"
#include "sdl/letterbox.h"
#include "sdl/platformdata.h"
#include "sdl/sdldisplay.h"
#include "support/presentedframe.h"

namespace {

// Why no window opened: on which driver and display, and SDL's error.
std::string NoWindowReason() {
    char const* driver = SDL_getenv("SDL_VIDEODRIVER");
    char const* display = SDL_getenv("DISPLAY");
    return std::string("no window (SDL_VIDEODRIVER=") + (driver ? driver : "unset") +
           ", DISPLAY=" + (display ? display : "unset") + "): " + SDL_GetError();
}

// The real display on whatever video driver runs the tests (offscreen in the test runs).
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        mData.SetDisplay(1024, 768, false);
        ASSERT_NE(nullptr, mData.mWindow) << NoWindowReason();
        ASSERT_NE(nullptr, mData.mContext) << NoWindowReason();
        // Forget what the window's creation queued: the tests push their own events.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        mData.mEventQueue.clear();
        mData.GetEventPump()->SetSleepFunction([](uint32_t) {});
    }

    uint32_t WindowId() const { return SDL_GetWindowID(mData.mWindow); }

    // Pumps SDL for up to about a second until the condition holds.
    template <typename F>
    bool WaitFor(F condition) {
        for (int i = 0; i < 200 && !condition(); ++i) SDL_WaitEventTimeout(nullptr, 5);
        return condition();
    }

    // Whether the video driver reports which window has the pointer: the headless ones do not
    // (CTest runs the tests that need it on an X display of its own, sdl_tests.display_1280x800).
    static bool DriverTracksPointerFocus() {
        char const* driver = SDL_GetCurrentVideoDriver();
        return driver && SDL_strcmp(driver, "offscreen") != 0 && SDL_strcmp(driver, "dummy") != 0;
    }

    // Puts the pointer over the window; true once the driver reports it there (on X the warp
    // waits for the server, so the first pump finds the crossing).
    bool PointerOverTheWindow() {
        SDL_WarpMouseInWindow(mData.mWindow, 200, 200);
        bool over = WaitFor([this] { return SDL_GetMouseFocus() == mData.mWindow; });
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        return over;
    }

    // The next event that is not an idle turn, within a bounded number of turns.
    TEvent NextReal() {
        TEvent e;
        for (int i = 0; i < 50; ++i) {
            mData.GetEvent(&e);
            if (e.type != TEvent::kIdle) return e;
        }
        return e;
    }

    TPlatformData mData{0, nullptr, false};
};

TEST_F(DisplayTest, OpensAtTheDisplaySizeWithTheFirstFrameBlackAndThePointerCentred) {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(mData.mWindow, &w, &h);
    EXPECT_EQ(1024, w);
    EXPECT_EQ(768, h);
    SDL_GL_GetDrawableSize(mData.mWindow, &w, &h);
    EXPECT_EQ(1024, w);
    EXPECT_EQ(768, h);
    EXPECT_EQ(32, mData.mPixelSize);
    EXPECT_FALSE(mData.IsFullscreen());
    unsigned dw = 0;
    unsigned dh = 0;
    bool full = true;
    mData.GetDisplay(&dw, &dh, &full);
    EXPECT_EQ(1024u, dw);
    EXPECT_EQ(768u, dh);
    EXPECT_FALSE(full);

    // The first frame was presented; the window's buffer holds it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(PresentedFrameBuffer());
    std::vector<unsigned char> pixels(1024 * 768 * 4, 0xAB);
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
    size_t nonBlack = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        if (pixels[i] || pixels[i + 1] || pixels[i + 2]) ++nonBlack;
    }
    EXPECT_EQ(0u, nonBlack);

    int px = -1;
    int py = -1;
    SDL_GetMouseState(&px, &py);
    EXPECT_EQ(512, px);
    EXPECT_EQ(384, py);
}

TEST_F(DisplayTest, FrameDrawnThroughTheRendererReachesTheWindow) {
    TRenderer* renderer = TRenderer::GetInstance();
    ASSERT_TRUE(renderer->BeginDraw(false));
    ASSERT_TRUE(renderer->Begin2d());
    renderer->FillRect(TURect(0, 0, 1024, 768), TColor(0, 0, 0, 1), {});
    renderer->FillRect(TURect(100, 50, 200, 150), TColor(1, 0, 0, 1), {});
    renderer->End2d();
    renderer->EndDraw(true);

    // Presented: the window's buffer holds the frame, rows counted from the bottom.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(PresentedFrameBuffer());
    auto pixelAt = [](int x, int y) {
        unsigned char p[4] = {9, 9, 9, 9};
        glReadPixels(x, 767 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ((std::vector<int>{255, 0, 0}), pixelAt(150, 100));
    EXPECT_EQ((std::vector<int>{0, 0, 0}), pixelAt(99, 100));
    EXPECT_EQ((std::vector<int>{0, 0, 0}), pixelAt(150, 150));
}

TEST_F(DisplayTest, TitleSetBeforeOrAfterTheWindowReachesIt) {
    mData.SetWindowTitle("Hollow Clues: The Brass Compass Riddle\u2122");
    EXPECT_STREQ("Hollow Clues: The Brass Compass Riddle\u2122", SDL_GetWindowTitle(mData.mWindow));
}

TEST(DisplayTitleTest, TitleSetBeforeTheFirstDisplayTitlesTheWindow) {
    TPlatformData data(0, nullptr, false);
    data.SetWindowTitle("Early title");
    data.SetDisplay(640, 480, false);
    ASSERT_NE(nullptr, data.mWindow) << NoWindowReason();
    EXPECT_STREQ("Early title", SDL_GetWindowTitle(data.mWindow));
}

TEST_F(DisplayTest, FullScreenAndBackRestoresTheWindow) {
    EXPECT_TRUE(mData.SetFullscreen(true));
    EXPECT_TRUE(mData.IsFullscreen());
    EXPECT_TRUE(SDL_GetWindowFlags(mData.mWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_TRUE(mData.SetFullscreen(true));  // already in force
    EXPECT_TRUE(mData.SetFullscreen(false));
    EXPECT_FALSE(SDL_GetWindowFlags(mData.mWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(mData.mWindow, &w, &h);
    EXPECT_EQ(1024, w);
    EXPECT_EQ(768, h);
}

// A switch the system refuses is reported, and the mode in force stays what the display says.
TEST_F(DisplayTest, RefusedSwitchReportsFailureAndKeepsTheModeInForce) {
    std::string log;
    SetDbgSink([&log](char const* line) { log += std::string(line) + "\n"; });
    mData.mDisplay->FailNextSwitch();
    EXPECT_FALSE(mData.SetFullscreen(true));
    EXPECT_FALSE(mData.IsFullscreen());
    EXPECT_FALSE(SDL_GetWindowFlags(mData.mWindow) & SDL_WINDOW_FULLSCREEN);
    bool full = true;
    mData.GetDisplay(nullptr, nullptr, &full);
    EXPECT_FALSE(full);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(mData.mWindow, &w, &h);
    EXPECT_EQ(1024, w);
    EXPECT_EQ(768, h);
    EXPECT_NE(std::string::npos, log.find("Cannot switch to full screen: the switch was refused"));

    // The hook is used up: the next switch goes through; the way back can be refused too.
    EXPECT_TRUE(mData.SetFullscreen(true));
    EXPECT_TRUE(mData.IsFullscreen());
    mData.mDisplay->FailNextSwitch();
    EXPECT_FALSE(mData.SetFullscreen(false));
    EXPECT_TRUE(mData.IsFullscreen());
    EXPECT_TRUE(SDL_GetWindowFlags(mData.mWindow) & SDL_WINDOW_FULLSCREEN);
    EXPECT_NE(std::string::npos, log.find("Cannot switch to a window: the switch was refused"));
    EXPECT_TRUE(mData.SetFullscreen(false));
    EXPECT_FALSE(mData.IsFullscreen());
    SetDbgSink(nullptr);
}

// In full screen the picture keeps its shape: scaled to fit, centred, black bars beside it. The
// offscreen driver's desktop is the picture's own size (no bars); on a real X display of another
// size (CTest's sdl_tests.display_1280x800) there are bars.
TEST_F(DisplayTest, FullScreenPictureIsLetterBoxed) {
    SDL_DisplayMode desktop;
    ASSERT_EQ(0, SDL_GetDesktopDisplayMode(0, &desktop));
    ASSERT_TRUE(mData.SetFullscreen(true));
    // SDL learns the window's new size from the events the switch queued.
    int pw = 0;
    int ph = 0;
    WaitFor([&] {
        SDL_GL_GetDrawableSize(mData.mWindow, &pw, &ph);
        return pw == desktop.w && ph == desktop.h;
    });
    ASSERT_EQ(desktop.w, pw);
    ASSERT_EQ(desktop.h, ph);
    TLetterbox const* box = mData.GetLetterbox();
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(pw, box->PixelWidth());
    EXPECT_EQ(ph, box->PixelHeight());
    EXPECT_TRUE(box->ViewportWidth() == pw || box->ViewportHeight() == ph);
    EXPECT_NEAR(4.0 / 3.0, static_cast<double>(box->ViewportWidth()) / box->ViewportHeight(), 0.01);

    // A white picture drawn as the game draws its frames, through the renderer (the display's
    // own BeginDraw and EndDraw are the renderer's halves of a frame, not a frame): a letter-boxed
    // frame is drawn at the picture's size and copied into the window at present. A GL driver
    // may give the window's buffers a new window size only at the next swap, so the second frame
    // is the one read back. The engine's cursor, drawn where the pointer is, stays out of it.
    mData.ShowCursor(false);
    TRenderer* renderer = TRenderer::GetInstance();
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_TRUE(renderer->BeginDraw(false));
        ASSERT_TRUE(renderer->Begin2d());
        renderer->FillRect(TURect(0, 0, 1024, 768), TColor(1, 1, 1, 1), {});
        renderer->End2d();
        renderer->EndDraw(true);
    }

    // The window shows the picture white over the letterbox's rectangle and black beside it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(PresentedFrameBuffer());
    std::vector<unsigned char> pixels(static_cast<size_t>(pw) * ph * 4, 0x80);
    glReadPixels(0, 0, pw, ph, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    ASSERT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
    size_t white = 0;
    size_t whiteOutside = 0;
    size_t other = 0;
    for (int y = 0; y < ph; ++y) {
        for (int x = 0; x < pw; ++x) {
            unsigned char const* p = &pixels[(static_cast<size_t>(y) * pw + x) * 4];
            bool const inside = x >= box->ViewportX() && x < box->ViewportX() + box->ViewportWidth() &&
                                y >= box->ViewportY() && y < box->ViewportY() + box->ViewportHeight();
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) {
                ++white;
                if (!inside) ++whiteOutside;
            } else if (p[0] != 0 || p[1] != 0 || p[2] != 0) {
                ++other;
            }
        }
    }
    EXPECT_EQ(static_cast<size_t>(box->ViewportWidth()) * box->ViewportHeight(), white);
    EXPECT_EQ(0u, whiteOutside);
    EXPECT_EQ(0u, other);

    // The centre of the screen is the centre of the picture.
    int cx = 0;
    int cy = 0;
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(mData.mWindow, &ww, &wh);
    box->WindowToContent(ww / 2, wh / 2, &cx, &cy);
    EXPECT_NEAR(512, cx, 1);
    EXPECT_NEAR(384, cy, 1);
}

// Real SDL events through the pump: keys, text, buttons, the wheel and the close box.
TEST_F(DisplayTest, SdlEventsPassThroughThePump) {
    gbQZUnicode = false;
    gbOrvanelUnicode = false;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = WindowId();
    e.key.keysym.sym = SDLK_a;
    SDL_PushEvent(&e);
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    t.text.windowID = WindowId();
    SDL_strlcpy(t.text.text, "a", sizeof t.text.text);
    SDL_PushEvent(&t);
    SDL_Event f1{};
    f1.type = SDL_KEYDOWN;
    f1.key.keysym.sym = SDLK_F1;
    SDL_PushEvent(&f1);
    f1.type = SDL_KEYUP;
    SDL_PushEvent(&f1);
    SDL_Event b{};
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.windowID = WindowId();
    b.button.button = SDL_BUTTON_RIGHT;
    b.button.x = 100;
    b.button.y = 50;
    SDL_PushEvent(&b);
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.windowID = WindowId();
    w.wheel.y = -1;
    SDL_PushEvent(&w);
    SDL_Event c{};
    c.type = SDL_WINDOWEVENT;
    c.window.windowID = WindowId();
    c.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&c);

    TEvent ev = NextReal();
    EXPECT_EQ(TEvent::kKeyDown, ev.type);
    EXPECT_EQ('A', ev.code);
    ev = NextReal();
    EXPECT_EQ(TEvent::kChar, ev.type);
    EXPECT_EQ('a', ev.code);
    ev = NextReal();
    EXPECT_EQ(TEvent::kKeyDown, ev.type);
    EXPECT_EQ(112, ev.code);
    ev = NextReal();
    EXPECT_EQ(TEvent::kKeyUp, ev.type);
    EXPECT_EQ(16, ev.code);
    ev = NextReal();
    EXPECT_EQ(TEvent::kExtendedMouse, ev.type);
    EXPECT_EQ(1, ev.code);
    EXPECT_EQ(100, ev.x);
    EXPECT_EQ(50, ev.y);
    ev = NextReal();
    EXPECT_EQ(TEvent::kExtendedMouse, ev.type);
    EXPECT_EQ(7, ev.code);
    ev = NextReal();
    EXPECT_EQ(TEvent::kCloseRequest, ev.type);
}

TEST_F(DisplayTest, TypedWordArrivesInOrder) {
    gbQZUnicode = false;
    gbOrvanelUnicode = false;
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    t.text.windowID = WindowId();
    SDL_strlcpy(t.text.text, "h\xC3\xA9!", sizeof t.text.text);
    SDL_PushEvent(&t);
    EXPECT_EQ('h', NextReal().code);
    EXPECT_EQ(0xE9, NextReal().code);
    EXPECT_EQ('!', NextReal().code);
}

TEST_F(DisplayTest, DesktopQuitIsACloseRequest) {
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    EXPECT_EQ(TEvent::kCloseRequest, NextReal().type);
}

}  // namespace

namespace {

// The system cursor is hidden only over the content, while the engine draws a cursor there.
TEST_F(DisplayTest, SystemCursorHidesOnlyOverTheContent) {
    if (!DriverTracksPointerFocus()) {
        GTEST_SKIP() << "no pointer focus on this video driver (sdl_tests.display_1280x800 has it)";
    }
    ASSERT_TRUE(PointerOverTheWindow()) << "the video driver never reported the pointer over the window";
    mData.mEngineCursorSet = true;
    SDL_ShowCursor(SDL_ENABLE);
    SDL_WarpMouseInWindow(mData.mWindow, -20, -20);
    WaitFor([] { return SDL_GetMouseFocus() == nullptr; });
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ASSERT_FALSE(mData.IsMouseInContent());

    mData.ShowCursor(false);
    EXPECT_EQ(SDL_ENABLE, SDL_ShowCursor(SDL_QUERY));
    mData.ShowCursor(true);
    EXPECT_EQ(SDL_ENABLE, SDL_ShowCursor(SDL_QUERY));

    // Moving into the content is an entered event: the engine's cursor takes over.
    SDL_WarpMouseInWindow(mData.mWindow, 300, 300);
    TEvent e = NextReal();
    EXPECT_EQ(TEvent::kMouseMove, e.type);
    EXPECT_EQ(300, e.x);
    EXPECT_TRUE(mData.IsMouseInContent());
    EXPECT_EQ(SDL_DISABLE, SDL_ShowCursor(SDL_QUERY));
}

TEST_F(DisplayTest, WithoutAnEngineCursorTheSystemCursorStays) {
    if (!DriverTracksPointerFocus()) {
        GTEST_SKIP() << "no pointer focus on this video driver (sdl_tests.display_1280x800 has it)";
    }
    ASSERT_TRUE(PointerOverTheWindow()) << "the video driver never reported the pointer over the window";
    mData.mEngineCursorSet = false;
    SDL_ShowCursor(SDL_ENABLE);
    SDL_WarpMouseInWindow(mData.mWindow, 300, 300);
    NextReal();
    EXPECT_EQ(SDL_ENABLE, SDL_ShowCursor(SDL_QUERY));
    // Hiding the engine's cursor hides the pointer over the content all the same.
    mData.ShowCursor(false);
    EXPECT_EQ(SDL_DISABLE, SDL_ShowCursor(SDL_QUERY));
    mData.ShowCursor(true);
    EXPECT_EQ(SDL_ENABLE, SDL_ShowCursor(SDL_QUERY));
}

TEST_F(DisplayTest, SetCursorPosWarpsInContentCoordinates) {
    mData.SetCursorPos(100, 700);
    int x = 0;
    int y = 0;
    WaitFor([&] {
        SDL_GetMouseState(&x, &y);
        return x == 100 && y == 700;
    });
    EXPECT_EQ(100, x);
    EXPECT_EQ(700, y);
}

}  // namespace
