// A room-like scene drawn through the engine for a number of frames, timed frame by frame:
// a 1024 x 768 backdrop, N alpha-blended 64 x 64 sprites at random places and turns (fixed
// seed), one particle system kept at P particles, and one line of text. The display is the
// platform's own (SDL's "offscreen" driver when there is no X display), with vsync off.
//
//   bench_scene [sprites] [particles] [frames] [--textures=T] [--draw=WHAT] [--seed=S]
//               [--particle-texture=NAME] [--opaque-backdrop] [--wait] [--text-spans]
//               [--blend-all] [--buffer-pair] [--heap-trim]
//
// Defaults: 100 sprites, 500 particles, 300 frames, 1 sprite texture, particles drawn with
// "particles/spark" (32 x 32, at half to full size; "particles/glow" is 64 x 64).
// --opaque-backdrop draws the backdrop without blending, as a room can mark its backdrop. --draw picks what
// the frames draw, a comma-separated list of "backdrop", "sprites", "particles", "text"
// (default all of them); "--draw=" (nothing) times an empty frame, which separates the
// engine's cost from the rasteriser's.
//
// A frame is the particle update, the draw and the present, run back to back as the game
// loop runs them: the rasteriser may still be finishing one frame while the next is prepared,
// and the run ends with glFinish so that all of its work is counted. --wait adds glFinish to
// every frame, so that each frame's time holds the rasteriser's work for it. --text-spans draws
// the text's spans every frame instead of its kept picture. The next three put back, one by
// one, the way frames were drawn before a speed change, to measure its share: --blend-all
// blends quads that cover with full alpha (the backdrop), --buffer-pair draws every frame into
// the framebuffer-object pair and copies it to the window (as while a caller holds the
// previous frames), --heap-trim gives the C library's heap its default trim and mmap thresholds.
// Printed: frames per second over the whole run (the figure to compare); time per frame (mean,
// median, p95, min, max) and its parts: the particle update, the draw calls, and the present
// (with --wait, where the rasteriser finishes the frame); "draw thread cpu", the CPU time of the
// drawing thread for the draw calls alone, which other load on the machine does not inflate
// (the rasteriser's own threads are not in it); and, once the scene is warm, heap allocations
// and minor page faults per frame; and the process's peak resident memory.
#include <SDL.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/base/random.h"
#include "core/particles/luaparticlesystem.h"
#include "core/particles/particlerandom.h"
#include "core/platform/platform.h"
#include "core/render/begin2d.h"
#include "core/render/renderer.h"
#include "core/sprite/sprite.h"
#include "core/text/textgraphic.h"
#include "core/texture/texture.h"
#include "gl/gldisplayhandler.h"
#include "gl/glheaders.h"
#include "sdl/platformdata.h"
#include "support/allocationcounter.h"
#include "support/benchplatform.h"

namespace {

unsigned const kWidth = 1024;
unsigned const kHeight = 768;
unsigned const kSprite = 64;
int const kWarmUpFrames = 10;
int const kUpdateMs = 16;

struct TOptions {
    int sprites = 100;
    int particles = 500;
    int frames = 300;
    int textures = 1;
    unsigned seed = 20;
    std::string particleTexture = "particles/spark";
    bool backdrop = true;
    bool drawSprites = true;
    bool drawParticles = true;
    bool text = true;
    bool opaqueBackdrop = false;
    bool waitEachFrame = false;
    bool textSpans = false;
    bool blendAll = false;
    bool bufferPair = false;
    bool heapTrim = false;
};

bool ParseCount(char const* text, int* out) {
    char* end = nullptr;
    long const value = std::strtol(text, &end, 10);
    if (!*text || *end || value < 0 || value > 1000000) return false;
    *out = static_cast<int>(value);
    return true;
}

bool ParseOptions(int argc, char** argv, TOptions* options) {
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        std::string const arg = argv[i];
        int value = 0;
        if (arg.rfind("--textures=", 0) == 0) {
            if (!ParseCount(arg.c_str() + 11, &value) || value < 1) return false;
            options->textures = value;
        } else if (arg.rfind("--seed=", 0) == 0) {
            if (!ParseCount(arg.c_str() + 7, &value)) return false;
            options->seed = static_cast<unsigned>(value);
        } else if (arg == "--opaque-backdrop") {
            options->opaqueBackdrop = true;
        } else if (arg == "--wait") {
            options->waitEachFrame = true;
        } else if (arg == "--text-spans") {
            options->textSpans = true;
        } else if (arg == "--blend-all") {
            options->blendAll = true;
        } else if (arg == "--buffer-pair") {
            options->bufferPair = true;
        } else if (arg == "--heap-trim") {
            options->heapTrim = true;
        } else if (arg.rfind("--particle-texture=", 0) == 0) {
            // Goes into the script's text: a plain asset name only.
            std::string const name = arg.substr(19);
            if (name.empty() || name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                       "0123456789_-./") != std::string::npos)
                return false;
            options->particleTexture = name;
        } else if (arg.rfind("--draw=", 0) == 0) {
            options->backdrop = options->drawSprites = options->drawParticles = options->text = false;
            // Each comma-separated part must be one of the four: a misspelt part is refused
            // rather than silently left out of the frame.
            std::string const what = arg.substr(7);
            size_t start = 0;
            while (start < what.size()) {
                size_t comma = what.find(',', start);
                if (comma == std::string::npos) comma = what.size();
                std::string const part = what.substr(start, comma - start);
                if (part == "backdrop") {
                    options->backdrop = true;
                } else if (part == "sprites") {
                    options->drawSprites = true;
                } else if (part == "particles") {
                    options->drawParticles = true;
                } else if (part == "text") {
                    options->text = true;
                } else {
                    std::fprintf(stderr, "bench_scene: unknown part \"%s\" in --draw\n", part.c_str());
                    return false;
                }
                start = comma + 1;
            }
        } else if (positional < 3 && ParseCount(arg.c_str(), &value)) {
            int* slots[3] = {&options->sprites, &options->particles, &options->frames};
            *slots[positional++] = value;
        } else {
            return false;
        }
    }
    return options->frames > 0;
}

// A texture filled by a function of the texel.
template <typename F>
boost::shared_ptr<TTexture> MakeTexture(unsigned width, unsigned height, bool alpha, F texel) {
    boost::shared_ptr<TTexture> texture = TTexture::Create(width, height, alpha);
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (!texture || !texture->Lock(&pixels, &pitch)) return boost::shared_ptr<TTexture>();
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) pixels[y * pitch + x] = texel(x, y);
    texture->Unlock();
    return texture;
}

// A room's back wall: an opaque gradient with a tiled floor.
boost::shared_ptr<TTexture> MakeBackdrop() {
    return MakeTexture(kWidth, kHeight, false, [](unsigned x, unsigned y) {
        if (y > kHeight * 2 / 3) {
            bool const dark = ((x / 64) + (y / 32)) % 2 != 0;
            return TColor32(dark ? 90 : 130, dark ? 60 : 90, 40, 255);
        }
        return TColor32(static_cast<unsigned char>(60 + y / 6), static_cast<unsigned char>(70 + x / 16), 110,
                        255);
    });
}

// A round object with a soft edge, tinted by its index.
boost::shared_ptr<TTexture> MakeObject(int index) {
    unsigned char const r = static_cast<unsigned char>(120 + 40 * (index % 4));
    unsigned char const g = static_cast<unsigned char>(200 - 30 * (index % 5));
    return MakeTexture(kSprite, kSprite, true, [r, g](unsigned x, unsigned y) {
        float const dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
        float const d = std::sqrt(dx * dx + dy * dy);
        float const a = std::min(1.0f, std::max(0.0f, (30.0f - d) / 4.0f));
        return TColor32(r, g, static_cast<unsigned char>(x * 4), static_cast<unsigned char>(a * 255.0f));
    });
}

// Motes kept at the requested count, moving, fading and expiring after two seconds.
str ParticleScript(int particles, std::string const& texture) {
    return str::getFormatted(
        "SetTexture(\"%s\")\nSetBlendMode(kBlendAdditiveAlpha)\nRequireVelocity()\n"
        "pLife = Allocate(1)\nSetNumParticles(%d)\n"
        "pPosition:Init(f2dRadius(fRange(0, 250)))\npVelocity:Init(Vec2(0, -20) + f2dRadius(fRange(5, 30)))\n"
        "pColor:Init(Color(1, 0.8, 0.45, 1))\npScale:Init(fRange(0.5, 1))\npLife:Init(fRange(0, 1.5))\n"
        "pPosition:Anim(pPosition + fTimeScale(pVelocity))\npLife:Anim(pLife + fTimeScale(1))\n"
        "pColor:Anim(fAlpha(pColor, fFade(pLife, 0, 0.4, 1, 1.6, 0)))\n"
        "Anim(fExpire(fGreaterEqual(pLife, 2)))\n"
        "function Update(s) CreateParticles(%d - GetParticleCount()) end\n",
        texture.c_str(), std::max(particles, 1), particles);
}

struct TStats {
    double mean = 0, median = 0, p95 = 0, min = 0, max = 0;
};

TStats Summarise(std::vector<double> values) {
    TStats s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    double sum = 0;
    for (double v : values) sum += v;
    s.mean = sum / static_cast<double>(values.size());
    size_t const n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.p95 = values[std::min(n - 1, static_cast<size_t>(std::ceil(0.95 * static_cast<double>(n))) - 1)];
    s.min = values.front();
    s.max = values.back();
    return s;
}

// CPU time of the calling thread: the engine's own work (and the OpenGL driver's work on this
// thread), whatever other programs and the rasteriser's threads do meanwhile.
double ThreadCpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

// Minor page faults of the process so far: pages the kernel had to hand (back) to it.
long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

double Milliseconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

void PrintStats(char const* what, TStats const& s) {
    std::printf("%-16s mean %7.3f ms  median %7.3f ms  p95 %7.3f ms  min %7.3f ms  max %7.3f ms\n", what,
                s.mean, s.median, s.p95, s.min, s.max);
}

int Run(TOptions const& options, char** argv) {
    TPlatform* platform = OpenBenchPlatform("bench_scene", argv, kWidth, kHeight);
    if (!platform) return 1;
    TRenderer* renderer = TRenderer::GetInstance();
    if (options.heapTrim) {
        // The C library's defaults (the platform raises both at start-up).
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    }
    TGLDisplayHandler::mOpaqueQuadsUnblended = !options.blendAll;
    if (options.bufferPair) renderer->HoldPreviousFrames(true);
    std::printf("scene: %d sprites (%d textures), %d particles (%s), %d frames; GL renderer %s\n",
                options.sprites, options.textures, options.particles, options.particleTexture.c_str(),
                options.frames, reinterpret_cast<char const*>(glGetString(GL_RENDERER)));

    int status = 0;
    {
        // The room: the backdrop at the root, the objects above it.
        boost::shared_ptr<TSprite> room = TSprite::Create(0, options.backdrop ? MakeBackdrop() : nullptr);
        room->mDrawSpec = TDrawSpec(TVec2(kWidth / 2.0f, kHeight / 2.0f));
        // Children take the room's blend mode unless they set their own.
        if (options.opaqueBackdrop) room->mDrawSpec.mBlendMode = TRenderer::kBlendOpaque;
        std::vector<boost::shared_ptr<TTexture>> objects;
        for (int i = 0; i < options.textures; ++i) objects.push_back(MakeObject(i));
        TRandom random;
        random.Seed(options.seed);
        if (options.drawSprites) {
            for (int i = 0; i < options.sprites; ++i) {
                auto sprite = TSprite::Create(1, objects[static_cast<size_t>(i % options.textures)]);
                float const x = random.RandFloat() * 960.0f - 480.0f;
                float const y = random.RandFloat() * 704.0f - 352.0f;
                sprite->mDrawSpec = TDrawSpec(TVec2(x, y));
                sprite->mDrawSpec.mMatrix.Rotate(random.RandFloat() * 6.2831853f);
                sprite->mDrawSpec.mBlendMode = TRenderer::kBlendNormal;
                room->AddChild(sprite);
            }
        }

        std::unique_ptr<TLuaParticleSystem> particles;
        if (options.drawParticles && options.particles > 0) {
            particles.reset(new TLuaParticleSystem());
            gRandom->Seed(options.seed);
            if (!particles->Init(ParticleScript(options.particles, options.particleTexture))) {
                std::fprintf(stderr, "bench_scene: the particle script did not load\n");
                status = 1;
            }
        }

        TTextGraphic::mCoverageCacheEnabled = !options.textSpans;
        TTextGraphic* text = nullptr;
        if (options.text) {
            text = TTextGraphic::Create("The lantern keeper's study <i>at dusk</i>: find <b>12</b> objects",
                                        900, 40, 0, "fonts/default.mvec", 24, TColor(1, 1, 0.85f, 1));
        }

        std::vector<double> frames, updates, draws, presents, drawCpu;
        long allocations = 0;
        long allocatedFrames = 0;
        long faults = 0;
        std::chrono::steady_clock::time_point runStart;
        for (int f = -kWarmUpFrames; f < options.frames && status == 0; ++f) {
            if (f == 0) {
                // The warm-up frames are finished before the run's clock starts.
                glFinish();
                runStart = std::chrono::steady_clock::now();
                faults = MinorFaults();
            }
            auto const t0 = std::chrono::steady_clock::now();
            if (particles) particles->Update(kUpdateMs);
            auto const t1 = std::chrono::steady_clock::now();
            long const before = gAllocations;
            double const cpu0 = ThreadCpuMilliseconds();
            if (!renderer->BeginDraw(false)) {
                std::fprintf(stderr, "bench_scene: the frame could not begin\n");
                status = 1;
                break;
            }
            {
                TBegin2d block;
                if (!options.backdrop)
                    renderer->FillRect(TURect(0, 0, kWidth, kHeight), TColor(0, 0, 0, 1),
                                       boost::shared_ptr<TTexture>());
                room->Draw(TDrawSpec(), -1);
                if (particles) particles->Draw(TVec3(kWidth / 2.0f, kHeight * 0.6f, 0.0f));
                if (text) text->Draw(TVec2(40, 30), 40, 1.0f, 0, 1.0f);
            }
            auto const t2 = std::chrono::steady_clock::now();
            double const cpu1 = ThreadCpuMilliseconds();
            renderer->EndDraw(true);
            if (options.waitEachFrame) glFinish();
            auto const t3 = std::chrono::steady_clock::now();
            if (f >= 0) {
                allocations += gAllocations - before;
                ++allocatedFrames;
                frames.push_back(Milliseconds(t0, t3));
                updates.push_back(Milliseconds(t0, t1));
                draws.push_back(Milliseconds(t1, t2));
                presents.push_back(Milliseconds(t2, t3));
                drawCpu.push_back(cpu1 - cpu0);
            }
        }
        glFinish();
        double const runMs = Milliseconds(runStart, std::chrono::steady_clock::now());
        faults = MinorFaults() - faults;
        if (status == 0) {
            std::printf("fps over the run: %.1f (%d frames in %.1f ms, %s)\n",
                        runMs > 0 ? 1000.0 * options.frames / runMs : 0.0, options.frames, runMs,
                        options.waitEachFrame ? "each frame waited for" : "frames overlapping");
            PrintStats("frame", Summarise(frames));
            PrintStats(" update", Summarise(updates));
            PrintStats(" draw", Summarise(draws));
            PrintStats(" present", Summarise(presents));
            PrintStats("draw thread cpu", Summarise(drawCpu));
            std::printf("heap allocations per frame (draw and present): %.2f\n",
                        allocatedFrames ? double(allocations) / double(allocatedFrames) : 0.0);
            std::printf("minor page faults per frame: %.2f\n",
                        options.frames ? double(faults) / double(options.frames) : 0.0);
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("peak resident memory: %ld KiB\n", usage.ru_maxrss);
            if (particles) std::printf("live particles at the end: %u\n", particles->GetParticleCount());
        }
        if (options.bufferPair) renderer->HoldPreviousFrames(false);
        TTextGraphic::Destroy(text);
        particles.reset();
        renderer->SetTexture(boost::shared_ptr<TTexture>());
    }
    delete platform;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    TOptions options;
    if (!ParseOptions(argc, argv, &options)) {
        std::fprintf(stderr,
                     "usage: bench_scene [sprites] [particles] [frames] [--textures=T] [--seed=S]\n"
                     "                   [--particle-texture=NAME] [--opaque-backdrop] [--wait]\n"
                     "                   [--text-spans] [--blend-all] [--buffer-pair] [--heap-trim]\n"
                     "                   [--draw=backdrop,sprites,particles,text]\n");
        return 2;
    }
    return Run(options, argv);
}
