// The movie window's start: the time from TFlashHost::Start to the movie's first picture on the
// screen, with the movie window warmed up at the game's start (the player's code compiled while
// the game shows its first pictures) and cold; and the cost of the warm-up to the game's start
// (opening the game's window with and without it). Needs a display:
//   tools/run-on-xvfb 1280x800 env SDL_VIDEODRIVER=x11 build/bench/bench_movie [runs] [wait]
//       [--warm-only]
// Goal: the first picture within 1.5 s of Start with the warm-up. --warm-only leaves out the cold
// start (the smoke run). The exit status is 1 when a movie showed no picture.
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "buildconfig.h"
#include "core/movie/flashhost.h"
#include "core/movie/flashhostdata.h"
#include "core/platform/platform.h"
#include "sdl/platformdata.h"

// Last: Xlib's macros (None, Bool, DestroyAll ...) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using TClock = std::chrono::steady_clock;

double Seconds(TClock::time_point from) {
    return std::chrono::duration<double>(TClock::now() - from).count();
}

bool RedAt(Display* display, int x, int y) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return false;
    unsigned long rgb = XGetPixel(image, 0, 0) & 0xFFFFFFul;
    XDestroyImage(image);
    return (rgb >> 16) > 0xC0 && ((rgb >> 8) & 0xFF) < 0x40 && (rgb & 0xFF) < 0x40;
}

struct TRun {
    double openWindow = 0;     // SetDisplay, seconds
    double firstPicture = -1;  // Start to the first red pixel, seconds; -1 when none came
};

// One game start: opens the window (warming the movie window up or not), waits warmWait seconds
// (the game's splash pictures), then plays the test movie until its picture shows.
TRun Run(Display* x11, bool warm, double warmWait) {
    TPlatform::SetConfig("moviewarmup", warm ? "1" : "0");
    auto* platform = new TPlatform(new TPlatformData(0, nullptr, false));
    TRun run;
    auto start = TClock::now();
    static_cast<TPlatformData*>(platform->GetData())->SetDisplay(1024, 768, false);
    run.openWindow = Seconds(start);
    std::this_thread::sleep_for(std::chrono::duration<double>(warmWait));
    int left = 0, top = 0;
    SDL_GetWindowPosition(static_cast<TPlatformData*>(platform->GetData())->mWindow, &left, &top);
    std::string movie = std::string("::") + VELMORA_SOURCE_DIR + "/tests/data/movies/square.swf";
    // The movie has the benchmark's own wait to start (the game gives a page 30 s), and is not
    // reported as late meanwhile (the game does that after 10 s): the figure is the player's start.
    TFlashHostData::SetStartLimit(120 * 1000);
    TFlashHostData::SetReportAfter(120 * 1000);
    auto* host = new TFlashHost(movie.c_str());
    start = TClock::now();
    if (host->Start(true, false, false)) {
        while (Seconds(start) < 120 && host->IsPlaying()) {
            if (RedAt(x11, left + 512, top + 384)) {
                run.firstPicture = Seconds(start);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    delete host;
    delete platform;
    return run;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    bool warmOnly = false;
    std::vector<char const*> numbers;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--warm-only")
            warmOnly = true;
        else
            numbers.push_back(argv[i]);
    }
    int runs = numbers.size() > 0 ? std::max(1, std::atoi(numbers[0])) : 3;
    double warmWait = numbers.size() > 1 ? std::atof(numbers[1]) : 10.0;
    Display* x11 = XOpenDisplay(nullptr);
    if (!x11) {
        std::fprintf(
            stderr,
            "bench_movie needs a display (run it under tools/run-on-xvfb with SDL_VIDEODRIVER=x11)\n");
        return 1;
    }
    std::vector<double> warmOpen, coldOpen, warmFirst, coldFirst;
    bool shown = true;
    for (int i = 0; i < runs; ++i) {
        TRun cold = warmOnly ? TRun() : Run(x11, false, warmWait);
        TRun warm = Run(x11, true, warmWait);
        shown = shown && warm.firstPicture >= 0 && (warmOnly || cold.firstPicture >= 0);
        coldOpen.push_back(cold.openWindow);
        warmOpen.push_back(warm.openWindow);
        coldFirst.push_back(cold.firstPicture);
        warmFirst.push_back(warm.firstPicture);
        std::printf(
            "run %d: first picture %.3f s warm, %.3f s cold; window opened in %.3f s with the warm-up, "
            "%.3f s without\n",
            i + 1, warm.firstPicture, cold.firstPicture, warm.openWindow, cold.openWindow);
    }
    double const open = Median(coldOpen);
    std::printf(
        "median: first picture %.3f s warm (goal 1.5 s), %.3f s cold; game window opened in %.3f s with "
        "the warm-up, %.3f s without (%+.1f %%)\n",
        Median(warmFirst), Median(coldFirst), Median(warmOpen), open,
        open > 0 ? 100.0 * (Median(warmOpen) - open) / open : 0.0);
    XCloseDisplay(x11);
    if (!shown) std::fprintf(stderr, "bench_movie: a movie showed no picture\n");
    return shown ? 0 : 1;
}
