// The game in full screen on a real X display of another size than its picture, as a player
// sees it: what the X server shows (read from the screen itself, not from the game's buffers)
// and a click made by the X server's own pointer. CTest runs it under a virtual 1280 x 800
// display with no window manager ("ho_tests.fullscreen_1280x800"); elsewhere (the headless
// runs) it is skipped.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "core/math/color32.h"
#include "core/render/displayhost.h"
#include "core/render/renderer.h"
#include "core/texture/texture.h"
#include "core/widgets/button.h"
#include "frontend/settings.h"
#include "ho/support/frontenddialog.h"
#include "ho/support/gamedriver.h"
#include "ho/support/xscreen.h"
#include "sdl/platformdata.h"

using namespace frontendtest;

namespace {

// Where a full-screen picture of 1024 x 768 belongs on a screen: as large as it fits with its
// shape kept, centred.
struct TFraming {
    double scale = 1.0;
    int left = 0;
    int top = 0;

    TFraming(int screenWidth, int screenHeight) {
        scale = std::min(screenWidth / 1024.0, screenHeight / 768.0);
        left = (screenWidth - static_cast<int>(std::lround(1024 * scale))) / 2;
        top = (screenHeight - static_cast<int>(std::lround(768 * scale))) / 2;
    }
    int X(int contentX) const { return left + static_cast<int>(std::floor((contentX + 0.5) * scale)); }
    int Y(int contentY) const { return top + static_cast<int>(std::floor((contentY + 0.5) * scale)); }
};

bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16}) {
        int const d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(d) > tolerance) return false;
    }
    return true;
}

// The picture's own colour at (x, y), as 0xRRGGBB.
uint32_t PictureColour(char const* file, int x, int y) {
    boost::shared_ptr<TTexture> picture = TTexture::Get(file, 0);
    TColor32* pixels = nullptr;
    unsigned int pitch = 0;
    if (!picture || !picture->Lock(&pixels, &pitch)) return 0xFFFFFFFFu;
    uint32_t const argb = pixels[static_cast<size_t>(y) * pitch + x].argb;
    picture->Unlock();
    return argb & 0xFFFFFFu;
}

bool HasXDisplay() {
    char const* driver = std::getenv("SDL_VIDEODRIVER");
    return (!driver || !*driver || std::strcmp(driver, "x11") == 0) && std::getenv("DISPLAY");
}

}  // namespace

TEST(FullScreenDisplayTest, ThePictureFillsTheDisplayAndAClickLandsOnWhatItShows) {
    if (!HasXDisplay()) GTEST_SKIP() << "needs an X display (CTest's ho_tests.fullscreen_1280x800 gives one)";
    TXScreen screen;
    ASSERT_TRUE(screen.IsOpen()) << screen.OpenFault();
    TGameDriver game;
    game.UseDisplayPointer(true);
    game.RunGame([&screen](TGameDriver& g) {
        ASSERT_TRUE(g.TurnUntilMainMenu());
        if (!TSettings::IsFullScreen()) g.ToggleDisplay();
        ASSERT_TRUE(TSettings::IsFullScreen());
        // The quit question over the menu, faded in; the pointer away from its buttons.
        ASSERT_TRUE(OpenDialog(g, "scripts/quit.lua"));
        g.Turns(60);
        g.DrawFrame();
        TButton* no = Find<TButton>("no");
        ASSERT_NE(nullptr, no);
        TRect rect;
        no->GetWindowRect(&rect);

        EXPECT_EQ("", g.FramingFault());
        TFraming const framing(screen.Width(), screen.Height());
        // The button's face shows where the picture's framing on this screen puts it.
        for (int dx : {8, 150}) {
            uint32_t const expected = PictureColour("ui/button_normal.png", dx, 22);
            uint32_t const shown = screen.Pixel(framing.X(rect.left + dx), framing.Y(rect.top + 22));
            EXPECT_TRUE(Near(shown, expected, 16)) << std::hex << "button at +" << std::dec << dx << ": 0x"
                                                   << std::hex << shown << ", picture 0x" << expected;
        }
        // Bars beside a picture narrower than the screen are black, and the picture reaches
        // the screen's top and bottom rows.
        if (framing.left > 2) {
            EXPECT_EQ(0u, screen.Pixel(framing.left / 2, screen.Height() / 2));
            EXPECT_EQ(0u, screen.Pixel(screen.Width() - 1 - framing.left / 2, screen.Height() / 2));
        }

        // The server's pointer over the button: the game's pointer (where it draws its cursor)
        // is the same point of the picture, and a click there is the button's.
        int const centreX = (rect.left + rect.right) / 2;
        int const centreY = (rect.top + rect.bottom) / 2;
        screen.MovePointer(framing.X(centreX), framing.Y(centreY));
        g.Turns(5);
        TPoint const mouse = TRenderer::GetInstance()->GetDisplayHost()->GetMouse();
        EXPECT_LE(std::abs(mouse.x - centreX), 1) << mouse.x;
        EXPECT_LE(std::abs(mouse.y - centreY), 1) << mouse.y;
        screen.Click(framing.X(centreX), framing.Y(centreY));
        EXPECT_TRUE(TurnUntilTop(g, TGameDriver::kMainMenuLevel, 100)) << "the click missed \"No\"";
    });
}

// The tests' game shares the display with other windows (the suite runs many games side by side
// in one X display) and with its pointer: one of them taking the input focus from the game's
// window leaves the test's game in front, unpaused and in full screen, and the display's pointer
// moving over the game's window leaves the game's pointer where the test put it: the test drives
// the game, not the window system.
TEST(FullScreenDisplayTest, TheDisplaysFocusAndPointerLeaveTheTestsGameAsTheTestDrivesIt) {
    if (!HasXDisplay()) GTEST_SKIP() << "needs an X display (CTest's ho_tests.fullscreen_1280x800 gives one)";
    TXScreen screen;
    ASSERT_TRUE(screen.IsOpen()) << screen.OpenFault();
    TGameDriver game;
    game.RunGame([&screen](TGameDriver& g) {
        ASSERT_TRUE(g.TurnUntilMainMenu());
        if (!TSettings::IsFullScreen()) g.ToggleDisplay();
        ASSERT_TRUE(TSettings::IsFullScreen());
        g.Turns(2);
        SDL_Window* const own = TPlatformData::Of(g.Platform())->mWindow;
        ASSERT_NE(nullptr, own);
        // The game's turns until the window system has done what it was asked (a bounded wait
        // in real time), then a few more.
        auto const turnUntil = [&g](std::function<bool()> const& done) {
            for (int i = 0; i < 500 && !done(); ++i) {
                g.Turn();
                SDL_Delay(10);
            }
            g.Turns(5);
            return done();
        };
        auto const focusMoves = [&turnUntil](SDL_Window* to) {
            SDL_SetWindowInputFocus(to);
            return turnUntil([to] { return SDL_GetKeyboardFocus() == to; });
        };

        // The focus goes to the game's window, then to another window mapped over it.
        ASSERT_TRUE(focusMoves(own));
        SDL_Window* const other = SDL_CreateWindow("another program", 0, 0, 320, 200, SDL_WINDOW_SHOWN);
        ASSERT_NE(nullptr, other);
        EXPECT_TRUE(focusMoves(other));
        EXPECT_TRUE(g.Platform()->IsForeground());
        EXPECT_TRUE(TSettings::IsFullScreen());
        EXPECT_EQ(TGameDriver::kMainMenuLevel, TGameDriver::TopName());
        SDL_DestroyWindow(other);
        g.Turns(5);
        EXPECT_TRUE(g.Platform()->IsForeground());
        EXPECT_EQ(TGameDriver::kMainMenuLevel, TGameDriver::TopName());

        // The display's pointer across the game's window: none of its moves reaches the game's
        // queue (a watch sees every event the queue takes).
        int pointerEvents = 0;
        SDL_EventFilter const countPointer = [](void* count, SDL_Event* event) {
            bool const crossing =
                event->type == SDL_WINDOWEVENT && (event->window.event == SDL_WINDOWEVENT_ENTER ||
                                                   event->window.event == SDL_WINDOWEVENT_LEAVE);
            if (event->type == SDL_MOUSEMOTION || crossing) ++*static_cast<int*>(count);
            return 1;
        };
        SDL_AddEventWatch(countPointer, &pointerEvents);
        for (int step = 1; step <= 4; ++step) {
            int const toX = step * screen.Width() / 5;
            int const toY = step * screen.Height() / 5;
            screen.MovePointer(toX, toY);
            EXPECT_TRUE(turnUntil([&] {
                int x = 0;
                int y = 0;
                SDL_GetGlobalMouseState(&x, &y);
                return x == toX && y == toY;
            }));
        }
        SDL_DelEventWatch(countPointer, &pointerEvents);
        EXPECT_EQ(0, pointerEvents);
    });
}
