// The shooting gallery's two costs: making a level (60 targets with their sprites, from the
// seeded generator) and one playing frame with the 60 targets half-way through an attempt:
// every target's update, a shot tested against all of them (one that hits nothing) and the
// gallery's draw (field, targets, scoreboard, clock and frame), on the platform's own display
// (SDL's "offscreen" driver when there is no X display), vsync off.
//
//   bench_shooting_gallery [frames]
//
// Default: 300 frames (and 100 levels). Printed: the main thread's CPU time of a level (budget
// 2 ms, median) and of a frame (budget 1 ms, median). Reported, not enforced: timings belong to
// the machine. The exit status is 0 unless the display cannot be made or the level is wrong.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/resgroup.h"
#include "base/resourcemanager.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "game/gamesoundsource.h"
#include "gl/glheaders.h"
#include "puzzles/gallery/fo.h"
#include "puzzles/gallery/tirpuzzle.h"
#include "soundsystem/soundsystem.h"
#include "support/benchplatform.h"
#include "support/benchtiming.h"

namespace {

double const kGalleryLevelBudgetMs = 2.0;
double const kGalleryFrameBudgetMs = 1.0;
int const kGalleryLevels = 100;

uint32_t gGalleryBenchClock = 1000;
uint32_t GalleryBenchClock() {
    return gGalleryBenchClock;
}

int RunGalleryBench(int frames, char** argv) {
    TPlatform::SetTimerSource(&GalleryBenchClock);
    TPlatform* platform = OpenBenchPlatform("bench_shooting_gallery", argv);
    if (!platform) return 1;
    TRenderer* renderer = TRenderer::GetInstance();
    int status = 0;
    {
        ResGroup* group = TResourceManager::GetInstance()->GetResGroup("tir");
        if (group) {
            group->mAssets.mAutoLoad = true;
            group->mLoaded = true;
        }
        auto* gallery = new TTirPuzzle();
        // Grown in, then playing.
        for (int i = 0; i < 100 && !gallery->IsOpen(); ++i) {
            gGalleryBenchClock += 13;
            gallery->OnTaskAnimate();
        }
        std::vector<double> levelCpu;
        for (int i = 0; i < kGalleryLevels; ++i) {
            double const cpu0 = benchtiming::ThreadCpuMs();
            gallery->GenerateLevel();
            levelCpu.push_back(benchtiming::ThreadCpuMs() - cpu0);
        }
        if (gallery->GetTargets().size() != 60u) {
            std::fprintf(stderr, "bench_shooting_gallery: the level has %zu targets\n",
                         gallery->GetTargets().size());
            status = 1;
        }
        gallery->SetState(TTirPuzzle::kTirPlay);
        for (int i = 0; i < 2300; ++i) gallery->UpdateLevel(0.013f);

        std::vector<double> frameCpu, playCpu;
        TPoint const miss(630, 470);
        for (int f = -30; f < frames && status == 0; ++f) {
            if (!renderer->BeginDraw(false)) {
                std::fprintf(stderr, "bench_shooting_gallery: the frame could not begin\n");
                status = 1;
                break;
            }
            double const cpu0 = benchtiming::ThreadCpuMs();
            gallery->UpdateLevel(0.013f);
            int hits = 0;
            for (TFo* target : gallery->GetTargets())
                if (target->HitTest(miss)) ++hits;
            double const cpuPlay = benchtiming::ThreadCpuMs();
            gallery->Draw();
            for (TWindow* child : gallery->GetChildren()) child->Draw();
            gallery->PostDraw();
            double const cpu1 = benchtiming::ThreadCpuMs();
            renderer->EndDraw(true);
            glFinish();
            if (f >= 0) {
                frameCpu.push_back(cpu1 - cpu0);
                playCpu.push_back(cpuPlay - cpu0);
            }
            if (hits) std::fprintf(stderr, "bench_shooting_gallery: the shot hit %d targets\n", hits);
        }
        delete gallery;
        if (status == 0) {
            double const level = benchtiming::Median(levelCpu);
            double const frame = benchtiming::Median(frameCpu);
            std::printf("shooting gallery: 60 targets, %d levels, %d frames; GL %s\n", kGalleryLevels, frames,
                        reinterpret_cast<char const*>(glGetString(GL_RENDERER)));
            std::printf("level (thread cpu)                median %7.3f ms\n", level);
            std::printf("frame: update, shot, draw (cpu)   median %7.3f ms (update and shot alone %.3f ms)\n",
                        frame, benchtiming::Median(playCpu));
            std::printf("budget: level at most %.2f ms: %s; frame at most %.2f ms: %s\n",
                        kGalleryLevelBudgetMs, level <= kGalleryLevelBudgetMs ? "met" : "NOT met",
                        kGalleryFrameBudgetMs, frame <= kGalleryFrameBudgetMs ? "met" : "NOT met");
        }
    }
    TSoundSystem::Shutdown();
    TResourceManager::Shutdown();
    delete platform;
    TPlatform::SetTimerSource(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300;
    for (int i = 1; i < argc; ++i) {
        frames = benchtiming::FrameCountArg(argv[i]);
        if (frames <= 0) {
            std::fprintf(stderr, "usage: bench_shooting_gallery [frames]\n");
            return 2;
        }
    }
    // As the game's start-up does: "resources.xml" names its sounds through the game's systems.
    TGameSoundSource::Install();
    return RunGalleryBench(frames, argv);
}
