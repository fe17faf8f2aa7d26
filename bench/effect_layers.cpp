// A room's effect layer run frame by frame: 20 particle sprites of 200 live particles each,
// 50 named sprites and 4 texts over a 1024 x 768 room, on the platform's own display (SDL's
// "offscreen" driver when there is no X display), vsync off.
//
//   bench_effect_layers [frames]
//
// Default: 300 frames. Each frame moves the clock 16 ms, runs the layer's particle task (one
// 12 ms step per sprite) and draws the room's sprite tree inside the renderer's frame, then
// presents and finishes. Printed: the main thread's CPU time for the task and the draw
// (held to the budget of 2 ms, median) and the heap allocations per frame once running
// (held to none). Reported, not enforced: timings belong to the machine. The exit status is
// 0 unless the display cannot be made or the effects do not load.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "core/platform/platform.h"
#include "core/render/begin2d.h"
#include "core/render/renderer.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "effects/fx_scene.h"
#include "effects/fxsprite.h"
#include "effects/fxspriteanimtask.h"
#include "gl/glheaders.h"
#include "support/allocationcounter.h"
#include "support/benchplatform.h"
#include "support/benchtiming.h"

namespace {

double const kFxFrameBudgetMs = 2.0;
int const kFxParticleSprites = 20;
int const kFxParticlesEach = 200;
int const kFxSprites = 50;
int const kFxTexts = 4;

uint32_t gFxBenchClock = 1000;
uint32_t FxBenchClock() {
    return gFxBenchClock;
}

// A glow kept at its capacity: particles live two seconds and the expired ones are replaced at
// every step, so the population stays at the count.
str FxBenchEffect(int particles) {
    return str::getFormatted(
        "SetTexture('fx/sparkle')\nSetBlendMode(kBlendAdditiveAlpha)\nRequireVelocity()\n"
        "pLife = Allocate(1)\nSetNumParticles(%d)\n"
        "pPosition:Init(dLocus + f2dRadius(fRange(0, 30)))\npVelocity:Init(f2dRadius(fRange(5, 40)))\n"
        "pColor:Init(Color(1, 0.8, 0.5, 1))\npScale:Init(fRange(0.3, 0.8))\npLife:Init(fRange(0, 1))\n"
        "pPosition:Anim(pPosition + fTimeScale(pVelocity))\npLife:Anim(pLife + fTimeScale(1))\n"
        "pColor:Anim(fAlpha(pColor, fFade(pLife, 1, 2, 0)))\nAnim(fExpire(fGreater(pLife, 2)))\n"
        "function Update(s) CreateParticles(%d - GetParticleCount()) end\n",
        particles, particles);
}

boost::shared_ptr<TTexture> FxBenchSquare(unsigned side) {
    boost::shared_ptr<TTexture> texture = TTexture::Create(side, side, true);
    TColor32* pixels = nullptr;
    unsigned int pitch = 0;
    if (texture && texture->Lock(&pixels, &pitch) && pixels) {
        for (unsigned y = 0; y < side; ++y)
            for (unsigned x = 0; x < side; ++x) pixels[y * pitch + x] = TColor32(180, 140, 90, 200);
        texture->Unlock();
    }
    return texture;
}

int RunFxBench(int frames, char** argv) {
    TPlatform::SetTimerSource(&FxBenchClock);
    TPlatform* platform = OpenBenchPlatform("bench_effect_layers", argv);
    if (!platform) return 1;
    TRenderer* renderer = TRenderer::GetInstance();
    int status = 0;
    {
        boost::shared_ptr<TSprite> room = TSprite::Create(0, TTexture::Create(1024, 768, false));
        room->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
        TFX_Scene layer(nullptr, room);
        str const effect = FxBenchEffect(kFxParticlesEach);
        for (int i = 0; i < kFxParticleSprites; ++i) {
            layer.CreateParticle(str::getFormatted("fx%d", i), effect, static_cast<float>(60 + (i % 5) * 220),
                                 static_cast<float>(100 + (i / 5) * 170));
        }
        boost::shared_ptr<TTexture> square = FxBenchSquare(48);
        for (int i = 0; i < kFxSprites; ++i) {
            str const name = str::getFormatted("sprite%d", i);
            layer.CreateSprite(name, str(), static_cast<float>(40 + (i % 10) * 100),
                               static_cast<float>(60 + (i / 10) * 140), 0.8f, 1 + i % 3, false);
            layer.GetSprite(name)->SetTexture(square);
        }
        for (int i = 0; i < kFxTexts; ++i) {
            layer.CreateText(str::getFormatted("text%d", i), "The candles flicker in the hall",
                             "fonts/georgia.mvec", 24, 512.0f, static_cast<float>(150 + 150 * i), 1.0f, 4,
                             false, TColor(1, 1, 1, 1));
        }
        TFxSpriteAnimTask* task = layer.GetParticleTask();

        std::vector<double> frameCpu, taskCpu;
        long allocationsRunning = 0;
        int const warmUp = 30;
        for (int f = -warmUp; f < frames; ++f) {
            gFxBenchClock += 16;
            if (!renderer->BeginDraw(false)) {
                std::fprintf(stderr, "bench_effect_layers: the frame could not begin\n");
                status = 1;
                break;
            }
            long const allocations0 = gAllocations.load();
            double const cpu0 = benchtiming::ThreadCpuMs();
            task->Animate();
            double const cpuTask = benchtiming::ThreadCpuMs();
            {
                TBegin2d block;
                room->Draw(TDrawSpec(), -1);
            }
            double const cpu1 = benchtiming::ThreadCpuMs();
            long const allocations1 = gAllocations.load();
            renderer->EndDraw(true);
            glFinish();
            if (f >= 0) {
                frameCpu.push_back(cpu1 - cpu0);
                taskCpu.push_back(cpuTask - cpu0);
                allocationsRunning += allocations1 - allocations0;
            }
        }
        unsigned live = 0;
        for (int i = 0; i < kFxParticleSprites; ++i) {
            live += layer.GetParticle(str::getFormatted("fx%d", i))->GetSystem().GetParticleCount();
        }
        if (status == 0 && live < static_cast<unsigned>(kFxParticleSprites * kFxParticlesEach) * 9 / 10) {
            std::fprintf(stderr, "bench_effect_layers: the effects did not keep their particles (%u live)\n",
                         live);
            status = 1;
        }
        if (status == 0) {
            double const median = benchtiming::Median(frameCpu);
            double const perFrame = frames > 0 ? static_cast<double>(allocationsRunning) / frames : 0.0;
            std::printf(
                "room layer: %d particle sprites (%u live particles), %d sprites, %d texts, %d frames; GL "
                "%s\n",
                kFxParticleSprites, live, kFxSprites, kFxTexts, frames,
                reinterpret_cast<char const*>(glGetString(GL_RENDERER)));
            std::printf("task + draw (thread cpu)   median %7.3f ms (task alone %.3f ms)\n", median,
                        benchtiming::Median(taskCpu));
            std::printf("heap allocations per frame once running: %.2f\n", perFrame);
            std::printf("budget: task + draw at most %.2f ms: %s; no allocation per frame: %s\n",
                        kFxFrameBudgetMs, median <= kFxFrameBudgetMs ? "met" : "NOT met",
                        allocationsRunning == 0 ? "met" : "NOT met");
        }
    }
    delete platform;
    TPlatform::SetTimerSource(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300;
    for (int i = 1; i < argc; ++i) {
        std::string const arg = argv[i];
        if (benchtiming::FrameCountArg(arg) > 0) {
            frames = benchtiming::FrameCountArg(arg);
        } else {
            std::fprintf(stderr, "usage: bench_effect_layers [frames]\n");
            return 2;
        }
    }
    return RunFxBench(frames, argv);
}
