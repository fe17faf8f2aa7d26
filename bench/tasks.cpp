// Sprite animation tasks stepping as the game runs them: N tasks (default 500) pushed through
// the game's task manager into a modal level's task list, each on a sprite of its own, and the
// list run once a frame on a clock that moves 16 ms a frame. The tasks are a mix of the
// kinds scripts use (moves, swings, pulses, fades, flashes, tints, turns, tremors, scales),
// made long enough not to end during the run.
//
//   bench_tasks [tasks] [frames]
//
// Defaults: 500 tasks, 600 frames. Printed: main-thread CPU time of one frame's pass (mean,
// median, p95, max), against the target of 0.5 ms a frame, and heap allocations per frame once
// the tasks run (target: none). Reported, not enforced: timings belong to the machine.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <vector>

#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/window/modalwindow.h"
#include "gamewindow/taskmanager.h"
#include "spritetasks/spritealpha.h"
#include "spritetasks/spritealphaoscillation.h"
#include "spritetasks/spriteflash.h"
#include "spritetasks/spriteholderoscillation.h"
#include "spritetasks/spritemove.h"
#include "spritetasks/spriteoscillation_forward.h"
#include "spritetasks/spriterotate.h"
#include "spritetasks/spritescalex.h"
#include "spritetasks/spritetint.h"
#include "spritetasks/spritetremor.h"
#include "spritetasks/spritetwopointoscillation.h"
#include "support/allocationcounter.h"
#include "support/benchtiming.h"

namespace {

uint32_t gBenchNow = 1000;
uint32_t BenchClock() {
    return gBenchNow;
}

// The i-th task of the mix, on its own sprite; long enough to outlast the run.
TIDTask* MakeBenchTask(int i, boost::shared_ptr<TSprite> const& sprite) {
    switch (i % 11) {
        case 0:
            return new TSpriteMove(sprite, TVec2(900.0f, 700.0f), 3600.0f, "cubic");
        case 1:
            return new TSpriteTwoPointOscillation(sprite, TVec2(300.0f, 200.0f), 2.0f);
        case 2:
            return new TSpriteHolderOscillation(sprite, 1.5f, 0.3f);
        case 3:
            return new TSpriteAlphaOscillation(sprite, 1.0f, 0.2f, 1.0f);
        case 4:
            return new TSpriteOscillation_forward(sprite, 0.8f, true, true, 10.0f, 5.0f);
        case 5:
            return new TSpriteTremor(sprite, 0.05f, 4.0f, 2.0f);
        case 6:
            return new TSpriteScaleX(sprite, 1.2f, 0.5f, 1000000u);
        case 7:
            return new TSpriteRotate(sprite, 100.0f, 3600.0f);
        case 8:
            return new TSpriteFlash(sprite, 1000000u, 0.4f);
        case 9:
            return new TSpriteTint(sprite, 1.0f, 0.5f, 0.0f, 3600.0f);
        default:
            return new TSpriteAlpha(sprite, 1000.0f, 0.01f);
    }
}

double Percentile(std::vector<double> sorted, double p) {
    if (sorted.empty()) return 0.0;
    std::sort(sorted.begin(), sorted.end());
    size_t index = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(index, sorted.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    int const count = argc > 1 ? std::atoi(argv[1]) : 500;
    int const frames = argc > 2 ? std::atoi(argv[2]) : 600;
    if (count < 1 || frames < 1) {
        std::fprintf(stderr, "usage: bench_tasks [tasks] [frames]\n");
        return 2;
    }
    int const warmUp = std::min(10, frames);
    TPlatform::SetTimerSource(&BenchClock);
    {
        TModalWindow level;
        level.GetClock()->Start();
        TTaskManager tasks;
        tasks.mClock = level.GetClock();
        tasks.mModal = &level;
        std::vector<boost::shared_ptr<TSprite>> sprites;
        for (int i = 0; i < count; ++i) {
            sprites.push_back(TSprite::Create(0));
            sprites.back()->mDrawSpec.mMatrix[2] = TVec3(static_cast<float>(i % 100) * 10.0f, 50.0f, 1.0f);
            tasks.PushTask("Bench", MakeBenchTask(i, sprites.back()), false);
        }
        std::vector<double> times;
        times.reserve(static_cast<size_t>(frames));
        long allocations = 0;
        for (int frame = 0; frame < warmUp + frames; ++frame) {
            gBenchNow += 16;
            long const allocationsBefore = gAllocations.load();
            double const start = benchtiming::ThreadCpuMs();
            level.DoModalProcess(TTask::kIdlePass);
            double const spent = benchtiming::ThreadCpuMs() - start;
            long const allocated = gAllocations.load() - allocationsBefore;
            if (frame < warmUp) continue;
            times.push_back(spent);
            allocations += allocated;
        }
        int const running = static_cast<int>(tasks.GetTasks().size());
        double sum = 0.0;
        for (double t : times) sum += t;
        double const mean = sum / static_cast<double>(times.size());
        double const median = Percentile(times, 0.5);
        std::printf("bench_tasks: %d sprite tasks (%d still running), %d frames of 16 ms\n", count, running,
                    frames);
        std::printf("main-thread cpu per frame: mean %.4f ms, median %.4f ms, p95 %.4f ms, max %.4f ms\n",
                    mean, median, Percentile(times, 0.95), Percentile(times, 1.0));
        std::printf("target 0.5 ms per frame: %s (median)\n", median <= 0.5 ? "met" : "NOT met");
        std::printf("heap allocations per frame: %.3f (target 0): %s\n",
                    static_cast<double>(allocations) / static_cast<double>(times.size()),
                    allocations == 0 ? "met" : "NOT met");
    }
    TPlatform::SetTimerSource(nullptr);
    return 0;
}
