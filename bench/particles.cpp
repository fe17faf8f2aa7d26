// Frames of a particle effect with 1,000 and 10,000 live particles: one update of 12 ms (the script's
// Update, which tops the population up, and the anim stream over every particle) and one draw into a
// headless OpenGL context (SDL's "offscreen" driver unless SDL_VIDEODRIVER says otherwise), finished
// on the GPU. The time per iteration is the time per frame; "Update" runs the update alone.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "core/base/random.h"
#include "core/math/urect.h"
#include "core/particles/luaparticlesystem.h"
#include "core/particles/particlerandom.h"
#include "core/particles/particlerenderer.h"
#include "core/render/begin2d.h"
#include "core/render/displayhost.h"
#include "core/render/renderer.h"
#include "core/texture/texture.h"
#include "gl/gldisplayhandler.h"
#include "gl/glheaders.h"
#include "support/benchdisplay.h"

namespace {

int const kWidth = 1024;
int const kHeight = 768;

class TBenchDisplay {
public:
    bool Open() {
        if (!mGL.Open(kWidth, kHeight)) return false;
        return true;
    }

    ~TBenchDisplay() { mGL.Close(); }

private:
    TBenchGLDisplay mGL;
};

// A soft 16 x 16 dot.
boost::shared_ptr<TTexture> Dot() {
    boost::shared_ptr<TTexture> texture = TTexture::Create(16, 16, true);
    TColor32* pixels = nullptr;
    unsigned int pitch = 0;
    if (texture && texture->Lock(&pixels, &pitch)) {
        for (unsigned y = 0; y < 16; ++y) {
            for (unsigned x = 0; x < 16; ++x) {
                int const dx = static_cast<int>(x) - 8, dy = static_cast<int>(y) - 8;
                int const d = 255 - (dx * dx + dy * dy) * 4;
                pixels[y * pitch + x] = TColor32(255, 255, 255, static_cast<unsigned char>(d > 0 ? d : 0));
            }
        }
        texture->Unlock();
    }
    return texture;
}

// A fountain kept at its capacity: motion, gravity, a fading colour and expiry after 3 seconds, with
// the expired particles replaced at every update.
str Script(int particles) {
    return str::getFormatted(
        "RequireVelocity()\npLife = Allocate(1)\nSetNumParticles(%d)\nSetBlendMode(kBlendAdditiveAlpha)\n"
        "pPosition:Init(f2dRadius(fRange(0, 300)))\npVelocity:Init(f2dRadius(fRange(10, 60)))\n"
        "pColor:Init(Color(1, 0.6, 0.3, 1))\npScale:Init(fRange(0.2, 0.6))\npLife:Init(fRange(0, 2))\n"
        "SetUpGravity(30)\npPosition:Anim(pPosition + fTimeScale(pVelocity))\n"
        "pLife:Anim(pLife + fTimeScale(1))\npColor:Anim(fAlpha(pColor, fFade(pLife, 1, 3, 0)))\n"
        "Anim(fExpire(fGreater(pLife, 3)))\n"
        "function Update(s) CreateParticles(%d - GetParticleCount()) end\n",
        particles, particles);
}

void RunFrames(benchmark::State& state, bool draw) {
    int const particles = static_cast<int>(state.range(0));
    TBenchDisplay display;
    if (!display.Open()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    TRenderer* renderer = TRenderer::GetInstance();
    {
        TLuaParticleSystem system;
        gRandom->Seed(5);
        if (!system.Init(Script(particles))) {
            state.SkipWithError("the particle script did not load");
            return;
        }
        system.GetRenderer()->SetTexture(Dot());
        system.Update(12);
        for (auto _ : state) {
            system.Update(12);
            if (draw) {
                renderer->BeginDraw(false);
                renderer->FillRect(TURect(0, 0, kWidth, kHeight), TColor(0, 0, 0, 1),
                                   boost::shared_ptr<TTexture>());
                {
                    TBegin2d block;
                    system.Draw(TVec3(512, 384, 0));
                }
                renderer->EndDraw(true);
                glFinish();
            }
        }
        // Expiry after the top-up takes a few each update.
        if (system.IsFailed() || system.GetParticleCount() < static_cast<unsigned>(particles) * 9 / 10) {
            state.SkipWithError("the effect did not keep its particles");
        }
        state.counters["particles"] = static_cast<double>(system.GetParticleCount());
    }
}

void BM_ParticleFrame(benchmark::State& state) {
    RunFrames(state, true);
}

void BM_ParticleUpdate(benchmark::State& state) {
    RunFrames(state, false);
}

}  // namespace

BENCHMARK(BM_ParticleFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
