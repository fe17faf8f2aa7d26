// The cursor overlay's frame: the sample cursor at the pointer with a hover text shown beside
// it (the text drawn twice, shadow and text), timed frame by frame on the platform's own
// display (SDL's "offscreen" driver when there is no X display), vsync off.
//
//   bench_cursor_overlay [frames] [--text=TEXT]
//
// Defaults: 300 frames, the text "Brass door key". Each frame is the overlay's Draw inside the
// renderer's frame, then the present and a glFinish, so that the rasteriser's work for the frame
// is done before the next one starts and is measured apart.
// Printed: the main thread's time in the overlay's Draw (wall time and the thread's CPU time:
// the engine's own work, the figure held to the budget), then the rasteriser's time (present
// and finish). Budget: at most 0.5 ms of main-thread time per frame (median of the draw's
// thread CPU time); reported, not enforced: timings belong to the machine. The exit status is
// 0 unless the display or the overlay cannot be made.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "cursor/overlaycursor.h"
#include "gl/glheaders.h"
#include "sdl/platformdata.h"
#include "support/benchplatform.h"
#include "support/benchtiming.h"

namespace {

double const kBudgetMs = 0.5;

uint32_t gCursorBenchClock = 1000;
uint32_t CursorBenchClock() {
    return gCursorBenchClock;
}

double CursorBenchMs(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

struct TCursorBenchStats {
    double median = 0, p95 = 0, min = 0, max = 0;
};

TCursorBenchStats CursorBenchSummary(std::vector<double> values) {
    TCursorBenchStats s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    size_t const n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.p95 = values[std::min(n - 1, static_cast<size_t>(std::ceil(0.95 * static_cast<double>(n))) - 1)];
    s.min = values.front();
    s.max = values.back();
    return s;
}

void CursorBenchPrint(char const* what, TCursorBenchStats const& s) {
    std::printf("%-28s median %7.3f ms  p95 %7.3f ms  min %7.3f ms  max %7.3f ms\n", what, s.median, s.p95,
                s.min, s.max);
}

int RunCursorBench(int frames, std::string const& text, char** argv) {
    TPlatform::SetTimerSource(&CursorBenchClock);
    TPlatform* platform = OpenBenchPlatform("bench_cursor_overlay", argv);
    if (!platform) return 1;
    TRenderer* renderer = TRenderer::GetInstance();
    int status = 0;
    OverlayCursor* cursor = OverlayCursor::Create(TPoint(1, 1));
    if (!cursor || cursor->mSystemMode) {
        std::fprintf(stderr, "bench_cursor_overlay: the sample cursor did not load\n");
        status = 1;
    } else {
        // The text waits, fades in and is then fully shown.
        cursor->mPos = TPoint(400, 300);
        cursor->SetText(text.c_str());
        for (int i = 0; i < 100; ++i) {
            gCursorBenchClock += 13;
            cursor->Animate();
        }
        std::printf("cursor overlay: hover text \"%s\" (alpha %.2f), %d frames; GL renderer %s\n",
                    text.c_str(), static_cast<double>(cursor->GetTextAlpha()), frames,
                    reinterpret_cast<char const*>(glGetString(GL_RENDERER)));
        std::vector<double> drawWall, drawCpu, raster;
        for (int f = -10; f < frames; ++f) {
            if (!renderer->BeginDraw(false)) {
                std::fprintf(stderr, "bench_cursor_overlay: the frame could not begin\n");
                status = 1;
                break;
            }
            auto const t0 = std::chrono::steady_clock::now();
            double const cpu0 = benchtiming::ThreadCpuMs();
            cursor->Draw();
            double const cpu1 = benchtiming::ThreadCpuMs();
            auto const t1 = std::chrono::steady_clock::now();
            renderer->EndDraw(true);
            glFinish();
            auto const t2 = std::chrono::steady_clock::now();
            if (f >= 0) {
                drawWall.push_back(CursorBenchMs(t0, t1));
                drawCpu.push_back(cpu1 - cpu0);
                raster.push_back(CursorBenchMs(t1, t2));
            }
        }
        if (status == 0) {
            TCursorBenchStats const cpu = CursorBenchSummary(drawCpu);
            CursorBenchPrint("overlay draw (wall)", CursorBenchSummary(drawWall));
            CursorBenchPrint("overlay draw (thread cpu)", cpu);
            CursorBenchPrint("rasteriser (present, finish)", CursorBenchSummary(raster));
            std::printf("budget: at most %.2f ms main-thread time per frame: median %.3f ms, %s\n", kBudgetMs,
                        cpu.median, cpu.median <= kBudgetMs ? "met" : "NOT met");
        }
    }
    OverlayCursor::ShutDown();
    delete platform;
    TPlatform::SetTimerSource(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300;
    std::string text = "Brass door key";
    for (int i = 1; i < argc; ++i) {
        std::string const arg = argv[i];
        if (arg.rfind("--text=", 0) == 0 && arg.size() > 7) {
            text = arg.substr(7);
        } else if (benchtiming::FrameCountArg(arg) > 0) {
            frames = benchtiming::FrameCountArg(arg);
        } else {
            std::fprintf(stderr, "usage: bench_cursor_overlay [frames] [--text=TEXT]\n");
            return 2;
        }
    }
    return RunCursorBench(frames, text, argv);
}
