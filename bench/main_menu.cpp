// The main menu at rest, frame by frame: a later menu of a run (no opening move) made from Lua
// in the window script as the game makes it, with the sample's landscape, fog and moth. The
// display is the platform's own (SDL's "offscreen" driver when there is no X display), vsync off.
//
//   bench_main_menu [frames]
//
// Default: 600 frames of 13 ms on a virtual clock. First the time from the menu's construction
// to its first frame after the loading level has gone: the work on this thread plus the clock
// time the loading level's 13 ms steps take. Then each frame is the menu's animation step and its
// draw inside the renderer's frame, then the present and a glFinish. Printed: the main thread's
// CPU time for animation + draw (median, budget 1.5 ms), the heap allocations made by those
// frames (budget: none in steady state), and the start-up time (budget 500 ms). Reported, not
// enforced: timings belong to the machine. The exit status is 0 unless the menu cannot be made.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "base/resourcemanager.h"
#include "core/platform/platform.h"
#include "core/render/begin2d.h"
#include "core/render/renderer.h"
#include "core/task/task.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "game/gamesoundsource.h"
#include "game/windowtypetable.h"
#include "gl/glheaders.h"
#include "mainmenu/mainmenu.h"
#include "soundsystem/soundsystem.h"
#include "support/allocationcounter.h"
#include "support/benchplatform.h"
#include "support/benchtiming.h"

namespace {

double const kMenuFrameBudgetMs = 1.5;
double const kMenuStartBudgetMs = 500.0;

uint32_t gMenuBenchClock = 1000;
uint32_t MenuBenchClock() {
    return gMenuBenchClock;
}

double MenuBenchWallMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

// One step of the top level's tasks after 13 ms of the clock.
void MenuBenchStep(TWindowManager* windows) {
    gMenuBenchClock += 13;
    if (TModalWindow* top = windows->GetTopModalWindow()) top->DoModalProcess(TTask::kIdlePass);
}

int RunMenuBench(int frames, char** argv) {
    TPlatform::SetTimerSource(&MenuBenchClock);
    TPlatform* platform = OpenBenchPlatform("bench_main_menu", argv);
    if (!platform) return 1;
    TRenderer* renderer = TRenderer::GetInstance();
    TWindowManager* windows = platform->GetWindowManager();
    TWindowScript* script = windows ? windows->GetScript() : nullptr;
    int status = 0;
    if (!script) {
        std::fprintf(stderr, "bench_main_menu: no window script\n");
        status = 1;
    } else {
        TWindowTypeTable::Register(windows);
        __mMainMenuFirst = false;
        double const wall0 = MenuBenchWallMs();
        uint32_t const clock0 = gMenuBenchClock;
        script->DoLuaString(
            "PushModal('bench menu') MakeDialog({ MainMenu({ x = 0, y = 0, w = 1024, h = 768 }) })");
        TMainMenu* menu = TWindow::GetCast<TMainMenu>(windows->GetScreen()->GetChildWindow("mainmenu", -1));
        // The loading level first; the menu's first frame comes after it.
        int steps = 0;
        while (menu && steps < 1000 && windows->GetTopModalWindow()->GetName() != str("bench menu")) {
            MenuBenchStep(windows);
            ++steps;
        }
        if (menu) MenuBenchStep(windows);
        double const startWork = MenuBenchWallMs() - wall0;
        double const startClock = static_cast<double>(gMenuBenchClock - clock0);
        if (!menu) {
            std::fprintf(stderr, "bench_main_menu: the menu was not made\n");
            status = 1;
        } else {
            std::printf("main menu: %zu fog copies, %d frames; GL %s\n", menu->GetFog().Tasks().size(),
                        frames, reinterpret_cast<char const*>(glGetString(GL_RENDERER)));
            std::vector<double> frameCpu, raster;
            std::vector<long> allocations;
            for (int f = -60; f < frames; ++f) {
                gMenuBenchClock += 13;
                if (!renderer->BeginDraw(false)) {
                    std::fprintf(stderr, "bench_main_menu: the frame could not begin\n");
                    status = 1;
                    break;
                }
                long const allocations0 = gAllocations.load();
                double const cpu0 = benchtiming::ThreadCpuMs();
                menu->OnTaskAnimate();
                menu->Draw();
                menu->PostDraw();
                double const cpu1 = benchtiming::ThreadCpuMs();
                long const allocations1 = gAllocations.load();
                renderer->EndDraw(true);
                glFinish();
                double const cpu2 = benchtiming::ThreadCpuMs();
                if (f >= 0) {
                    frameCpu.push_back(cpu1 - cpu0);
                    raster.push_back(cpu2 - cpu1);
                    allocations.push_back(allocations1 - allocations0);
                }
            }
            if (status == 0) {
                long total = 0, framesWith = 0;
                for (long a : allocations) {
                    total += a;
                    if (a) ++framesWith;
                }
                double const median = benchtiming::Median(frameCpu);
                double const start = startWork + startClock;
                std::printf("animation + draw (thread cpu)  median %7.3f ms\n", median);
                std::printf("present + finish (thread cpu)  median %7.3f ms\n", benchtiming::Median(raster));
                std::printf("heap allocations in %d frames: %ld, in %ld frames (the moth's new flights)\n",
                            frames, total, framesWith);
                std::printf(
                    "construction to first frame: %.1f ms (%.1f ms of work, %.0f ms of loading steps)\n",
                    start, startWork, startClock);
                std::printf("budget: frame at most %.2f ms: %s; start at most %.0f ms: %s\n",
                            kMenuFrameBudgetMs, median <= kMenuFrameBudgetMs ? "met" : "NOT met",
                            kMenuStartBudgetMs, start <= kMenuStartBudgetMs ? "met" : "NOT met");
            }
        }
        windows->PopModal("bench menu");
    }
    TSoundSystem::Shutdown();
    TResourceManager::Shutdown();
    delete platform;
    TPlatform::SetTimerSource(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    for (int i = 1; i < argc; ++i) {
        std::string const arg = argv[i];
        if (benchtiming::FrameCountArg(arg) > 0) {
            frames = benchtiming::FrameCountArg(arg);
        } else {
            std::fprintf(stderr, "usage: bench_main_menu [frames]\n");
            return 2;
        }
    }
    // As the game's start-up does: "resources.xml" names its sounds through the game's systems.
    TGameSoundSource::Install();
    return RunMenuBench(frames, argv);
}
