// A movie played through the movie host in the real movie window, on a virtual X display (the
// test's CTest entry runs it under xvfb-run): the picture shows where the game's window was while
// the movie plays, the game's window is hidden meanwhile and shown afterwards, the end page ends
// the movie, a right click opens no menu, a left click and Escape reach the game, a stop ends a movie at
// once, and the temporary files go with the host. Waits poll with generous bounds: the player compiles its
// code for seconds on a busy machine.
#include <SDL2/SDL.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/movie/flashhost.h"
#include "core/platform/event.h"
#include "core/platform/platform.h"
#include "sdl/platformdata.h"
#include "testpaths.h"

// Last: Xlib's macros (None, Bool, DestroyAll ...) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using TWallClock = std::chrono::steady_clock;

// The colour of a pixel of the screen, as 0xRRGGBB.
unsigned long ScreenPixel(Display* display, int x, int y) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel & 0xFFFFFFul;
}

bool IsRed(unsigned long rgb) {
    return (rgb >> 16) > 0xC0 && ((rgb >> 8) & 0xFF) < 0x40 && (rgb & 0xFF) < 0x40;
}

// The picture movie's bitmap: (40, 200, 80).
bool IsBitmapGreen(unsigned long rgb) {
    int const r = static_cast<int>(rgb >> 16), g = static_cast<int>((rgb >> 8) & 0xFF),
              b = static_cast<int>(rgb & 0xFF);
    return r < 80 && g > 160 && b > 40 && b < 120;
}

bool IsLight(unsigned long rgb) {
    return (rgb >> 16) > 0xA0 && ((rgb >> 8) & 0xFF) > 0xA0 && (rgb & 0xFF) > 0xA0;
}

bool IsHidden(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) != 0;
}

class MovieWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform = new TPlatform(new TPlatformData(0, nullptr, false));
        data = static_cast<TPlatformData*>(platform->GetData());
        data->SetDisplay(1024, 768, false);
        ASSERT_NE(nullptr, data->mWindow) << SDL_GetError();
        ASSERT_STREQ("x11", SDL_GetCurrentVideoDriver());
        x11 = XOpenDisplay(nullptr);
        ASSERT_NE(nullptr, x11);
    }
    void TearDown() override {
        if (x11) XCloseDisplay(x11);
        delete platform;
    }

    // Polls the movie (as the game's loop does) until the condition holds or the time is up.
    template <typename F>
    bool PollUntil(TFlashHost* host, F condition, int seconds = 120) {
        auto const end = TWallClock::now() + std::chrono::seconds(seconds);
        while (TWallClock::now() < end) {
            bool playing = host->IsPlaying();
            if (condition(playing)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // The same, handling one of the game's events before each look, as the game's loop does
    // while a movie plays.
    template <typename F>
    bool PollWhileTheGameRuns(TFlashHost* host, F condition) {
        return PollUntil(host, [&](bool playing) {
            TEvent event;
            platform->GetEvent(&event);
            return condition(playing);
        });
    }

    // The game's loop alone for a while, as before a movie.
    void RunTheGame(std::chrono::milliseconds duration) {
        auto const end = TWallClock::now() + duration;
        while (TWallClock::now() < end) {
            TEvent event;
            platform->GetEvent(&event);
        }
    }

    // The game's events until Escape is pressed, or for ten seconds.
    std::vector<TEvent> GameEventsUntilEscape() {
        std::vector<TEvent> events;
        auto const end = TWallClock::now() + std::chrono::seconds(10);
        while (TWallClock::now() < end) {
            TEvent event;
            platform->GetEvent(&event);
            if (event.type == TEvent::kIdle) continue;
            events.push_back(event);
            if (event.type == TEvent::kKeyDown && event.code == TEvent::kEscape) break;
        }
        return events;
    }

    TPlatform* platform = nullptr;
    TPlatformData* data = nullptr;
    Display* x11 = nullptr;
};

TEST_F(MovieWindowTest, AMoviePlaysOverTheGameUntilItsEndPageAndTheGameComesBack) {
    int left = 0, top = 0;
    SDL_GetWindowPosition(data->mWindow, &left, &top);
    // The middle of the picture: the test movie's red square covers the middle half of the stage.
    int const cx = left + 512, cy = top + 384;

    std::string const movie = VELMORA_TEST_DATA "/movies/square.swf";
    auto* host = new TFlashHost(("::" + movie).c_str());
    ASSERT_TRUE(host->IsInMovieWindow());
    EXPECT_TRUE(IsHidden(data->mWindow));
    ASSERT_TRUE(host->Start(false, false, false));
    std::string const files[] = {host->GetTemporaryPath(0).c_str(), host->GetTemporaryPath(1).c_str(),
                                 host->GetTemporaryPath(2).c_str()};
    for (std::string const& file : files) EXPECT_EQ(0, access(file.c_str(), F_OK)) << file;

    bool sawPicture = false;
    bool ended = PollUntil(host, [&](bool playing) {
        if (playing && !sawPicture && IsRed(ScreenPixel(x11, cx, cy))) {
            sawPicture = true;
            // A right click on the movie: the player's menu would open beside the pointer.
            XTestFakeMotionEvent(x11, -1, cx, cy, 0);
            XTestFakeButtonEvent(x11, 3, True, 0);
            XTestFakeButtonEvent(x11, 3, False, 0);
            XSync(x11, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            unsigned long beside = ScreenPixel(x11, cx + 30, cy + 15);
            EXPECT_FALSE(IsLight(beside)) << std::hex << beside;
            // A left click and Escape on the movie reach the game as on its own window (they
            // skip a movie there); the right click does not.
            XTestFakeButtonEvent(x11, 1, True, 0);
            XTestFakeButtonEvent(x11, 1, False, 0);
            KeyCode const escape = XKeysymToKeycode(x11, XK_Escape);
            XTestFakeKeyEvent(x11, escape, True, 0);
            XTestFakeKeyEvent(x11, escape, False, 0);
            XSync(x11, False);
            std::vector<TEvent> const got = GameEventsUntilEscape();
            auto has = [&got](int32_t type, int32_t code) {
                for (TEvent const& e : got)
                    if (e.type == type && (type != TEvent::kKeyDown || e.code == code)) return &e;
                return static_cast<TEvent const*>(nullptr);
            };
            TEvent const* down = has(TEvent::kMouseDown, 0);
            EXPECT_NE(nullptr, down) << "no click reached the game";
            if (down) {
                EXPECT_EQ(512, down->x);
                EXPECT_EQ(384, down->y);
            }
            EXPECT_NE(nullptr, has(TEvent::kMouseUp, 0));
            EXPECT_NE(nullptr, has(TEvent::kKeyDown, TEvent::kEscape));
            for (TEvent const& e : got)
                EXPECT_NE(TEvent::kExtendedMouse, e.type) << "a right click reached the game";
        }
        return !playing;
    });
    EXPECT_TRUE(sawPicture) << "the movie's picture never showed at " << cx << "," << cy;
    EXPECT_TRUE(ended) << "the movie did not end";
    EXPECT_TRUE(IsHidden(data->mWindow));

    delete host;
    EXPECT_FALSE(IsHidden(data->mWindow));
    for (std::string const& file : files) EXPECT_NE(0, access(file.c_str(), F_OK)) << file;
}

TEST_F(MovieWindowTest, ABitmapMovieShowsItsPictureWhileTheGameHandlesItsEvents) {
    int left = 0, top = 0;
    SDL_GetWindowPosition(data->mWindow, &left, &top);
    // The bitmap covers the middle half of the stage: its middle and points near its corners.
    int const points[][2] = {{512, 384}, {270, 200}, {750, 200}, {270, 560}, {750, 560}};

    // The game in the background as the movie starts (its window lost the focus, and the
    // deactivation may come in late): the movie window takes the focus as it shows, and with it
    // the game is the active application again; else the movie window would stay out of sight.
    // The game's loop runs a second first, so that no late activation of its own window helps.
    RunTheGame(std::chrono::seconds(1));
    data->mForeground = false;
    auto* host = new TFlashHost((std::string("::") + VELMORA_TEST_DATA "/movies/picture.swf").c_str());
    ASSERT_TRUE(host->IsInMovieWindow());
    ASSERT_TRUE(host->Start(false, false, false));
    bool sawPicture = false;
    // The game's events are handled while the movie plays (the game's hidden window loses the
    // focus meanwhile, which must not take the movie away).
    bool ended = PollWhileTheGameRuns(host, [&](bool playing) {
        if (playing && !sawPicture) {
            bool all = true;
            for (auto const& p : points)
                all = all && IsBitmapGreen(ScreenPixel(x11, left + p[0], top + p[1]));
            if (all) {
                sawPicture = true;
                // Outside the bitmap the stage stays black.
                EXPECT_FALSE(IsBitmapGreen(ScreenPixel(x11, left + 100, top + 100)));
            }
        }
        return !playing;
    });
    EXPECT_TRUE(sawPicture) << "the movie's bitmap never showed; the game "
                            << (platform->IsForeground() ? "is" : "is not") << " the active application";
    EXPECT_TRUE(ended) << "the movie did not end";
    EXPECT_TRUE(platform->IsForeground());
    delete host;
}

// The web view's process of the movie window, once it runs: a child of the movie window's
// program, itself a child of this test.
pid_t WebProcess() {
    pid_t const self = getpid();
    auto parentOf = [](pid_t pid, std::string* name) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) return pid_t(0);
        size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) return pid_t(0);
        if (name) *name = line.substr(open + 1, close - open - 1);
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        int parent = 0;
        rest >> state >> parent;
        return static_cast<pid_t>(parent);
    };
    DIR* proc = opendir("/proc");
    if (!proc) return 0;
    pid_t found = 0;
    while (dirent* entry = readdir(proc)) {
        pid_t const pid = static_cast<pid_t>(std::atoi(entry->d_name));
        std::string name;
        if (pid <= 0) continue;
        pid_t const parent = parentOf(pid, &name);
        if (name.rfind("WebKitWebProc", 0) == 0 && parent > 0 && parentOf(parent, nullptr) == self)
            found = pid;
    }
    closedir(proc);
    return found;
}

TEST_F(MovieWindowTest, AMovieWhoseWebProcessDiesStartsAgainAndEnds) {
    int left = 0, top = 0;
    SDL_GetWindowPosition(data->mWindow, &left, &top);
    int const cx = left + 512, cy = top + 384;
    auto* host = new TFlashHost((std::string("::") + VELMORA_TEST_DATA "/movies/square.swf").c_str());
    ASSERT_TRUE(host->IsInMovieWindow());
    ASSERT_TRUE(host->Start(false, false, false));
    pid_t killed = 0;
    bool goneBlack = false, shownAgain = false;
    bool ended = PollWhileTheGameRuns(host, [&](bool playing) {
        if (!playing || shownAgain) return !playing;
        bool const red = IsRed(ScreenPixel(x11, cx, cy));
        if (!killed && red) {
            pid_t const web = WebProcess();
            EXPECT_GT(web, 0) << "no web process found";
            if (web <= 0) return true;
            kill(web, SIGKILL);
            killed = web;
        } else if (killed && !red) {
            goneBlack = true;
        } else if (killed && goneBlack && red) {
            pid_t const web = WebProcess();
            shownAgain = web > 0 && web != killed;
        }
        return false;
    });
    EXPECT_NE(0, killed);
    EXPECT_TRUE(shownAgain) << "the movie's picture did not show again in a new web process";
    EXPECT_TRUE(ended) << "the movie did not end";
    delete host;
}

TEST_F(MovieWindowTest, InFullScreenOnAWiderDisplayTheMovieIsFramedAsTheGamesPicture) {
    // The display is 1280 x 800: the 1024 x 768 stage is drawn 1067 x 800, centred, and its red
    // square (the middle half) spans 373 to 906 across.
    data->SetDisplay(1024, 768, true);
    auto* host = new TFlashHost((std::string("::") + VELMORA_TEST_DATA "/movies/square.swf").c_str());
    ASSERT_TRUE(host->IsInMovieWindow());
    ASSERT_TRUE(host->Start(false, false, false));
    bool framed = false;
    bool ended = PollWhileTheGameRuns(host, [&](bool playing) {
        if (playing && !framed && IsRed(ScreenPixel(x11, 640, 400)) && IsRed(ScreenPixel(x11, 390, 400)) &&
            IsRed(ScreenPixel(x11, 890, 400)))
            framed = !IsRed(ScreenPixel(x11, 200, 400)) && !IsRed(ScreenPixel(x11, 1080, 400));
        return !playing;
    });
    EXPECT_TRUE(framed) << "the movie's picture was not centred and scaled to the display";
    EXPECT_TRUE(ended) << "the movie did not end";
    delete host;
}

TEST_F(MovieWindowTest, AStopEndsAMovieAtOnce) {
    // The game's loop runs a while first, as on the start-up pictures: the movie window, started
    // ahead and hidden, answers meanwhile, and is there for the movie all the same.
    RunTheGame(std::chrono::seconds(3));
    auto* host = new TFlashHost((std::string("::") + VELMORA_TEST_DATA "/movies/square.swf").c_str());
    ASSERT_TRUE(host->IsInMovieWindow());
    ASSERT_TRUE(host->Start(true, false, false));
    EXPECT_TRUE(host->IsPlaying());
    host->Stop();
    EXPECT_FALSE(host->IsPlaying());
    EXPECT_FALSE(gbFlashPlaying);
    delete host;
    EXPECT_FALSE(IsHidden(data->mWindow));
}

}  // namespace
