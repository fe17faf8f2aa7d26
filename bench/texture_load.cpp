// Decoding a 1024x768 PNG and JPEG, and loading them into OpenGL texture surfaces, on a
// headless OpenGL context (the "offscreen" SDL video driver when no display is set).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "../tests/core/image/imagefixtures.h"
#include "core/asset/assetmanager.h"
#include "core/image/jpegimage.h"
#include "core/image/pngimage.h"
#include "core/render/renderer.h"
#include "core/texture/texture.h"
#include "gl/glbackend.h"
#include "gl/gldisplayhandler.h"
#include "gl/gltexturedata.h"

namespace {

// Measures image decoding, texture loading and bare surface upload as separate costs. One
// generated picture is encoded once as PNG and once as JPEG, and the decode and load benchmarks
// share those files. The benchmarks that touch OpenGL first go through a one-time set-up of
// window, context and renderer, and report an error when it fails. Both the files and the context
// are made on first use, before the timed loops.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A picture with detail in it, so the codecs have real work to do.
std::vector<uint32_t> Picture() {
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    uint32_t seed = 7;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The unsigned arithmetic wraps at 32 bits by design, and the fixed seed gives the
            // same picture on every run.
            seed = seed * 1664525u + 1013904223u;
            uint32_t const noise = (seed >> 24) & 0x1F;
            // Noise of 0 to 31 is added to two slow gradients, and the low byte is an exclusive-or
            // pattern. At x 400, y 300 with noise 5, the bytes are 105, 105 and 188, giving
            // 0xFF6969BC.
            pixels[static_cast<size_t>(y) * kWidth + x] = 0xFF000000u | ((x / 4 + noise) & 0xFF) << 16 |
                                                          ((y / 3 + noise) & 0xFF) << 8 | ((x ^ y) & 0xFF);
        }
    return pixels;
}

struct TBenchFiles {
    // Declared first, so the folder exists before the constructor writes into it and is destroyed
    // after the name strings.
    imagefixtures::TScratchFolder folder;
    std::string png;
    std::string jpeg;
    TBenchFiles() {
        std::vector<uint32_t> const pixels = Picture();
        imagefixtures::WritePng(folder.Path("picture.png"), kWidth, kHeight, pixels,
                                imagefixtures::TPngOptions{PNG_COLOR_TYPE_RGB, 8});
        imagefixtures::WriteJpeg(folder.Path("picture.jpg"), kWidth, kHeight, pixels, false, 90);
        png = folder.Name("picture.png");
        jpeg = folder.Name("picture.jpg");
    }
};

TBenchFiles& Files() {
    // Built on the first call and kept until exit, so encoding is paid for once, outside the timed
    // loops.
    static TBenchFiles files;
    return files;
}

// The OpenGL context and the renderer, made once for the whole run.
bool OpenContext() {
    // The result is stored whether it is true or false, so a failed set-up is not tried again by
    // later benchmarks.
    static bool open = [] {
        // The final 0 keeps a driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        // SDL applies these attributes when a window is created, so they must be set before it.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        SDL_Window* window =
            SDL_CreateWindow("velmora-bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) return false;
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (!context || SDL_GL_MakeCurrent(window, context) != 0) return false;
        // The back end is installed before the renderer is asked for its display handler, and the
        // context is already current by then.
        TGLBackEnd::Install();
        TRenderer::GetInstance()->GetDisplayHandler()->SetDisplay(kWidth, kHeight, false, false, false,
                                                                  false);
        // Being static, the registry outlives this function and stays in place for the textures
        // loaded later.
        static TAssetManager registry;
        return true;
    }();
    return open;
}

void BM_DecodePng(benchmark::State& state) {
    std::string const& name = Files().png;
    for (auto _ : state) {
        unsigned char* block = nullptr;
        int w = 0, h = 0, side = 0, alpha = 0;
        unsigned long unused = 0;
        if (!EzPngLoadImage(name.c_str(), &block, &w, &h, &side, &unused, &alpha, 1024)) {
            state.SkipWithError("PNG decode failed");
            // After reporting an error the benchmark must leave the loop itself.
            break;
        }
        benchmark::DoNotOptimize(block);
        // Each decoded block is released within its own iteration, so memory does not grow with
        // the iteration count, and the release is part of the time.
        EzPngFreeImage(block);
    }
}
BENCHMARK(BM_DecodePng)->Unit(benchmark::kMillisecond);

void BM_DecodeJpeg(benchmark::State& state) {
    std::string const& name = Files().jpeg;
    for (auto _ : state) {
        unsigned char* block = nullptr;
        int w = 0, h = 0, side = 0;
        if (!EzJpegLoadImage(name.c_str(), &block, &w, &h, &side, 1024)) {
            state.SkipWithError("JPEG decode failed");
            break;
        }
        benchmark::DoNotOptimize(block);
        EzJpegFreeImage(block);
    }
}
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond);

// Decode plus upload: a fresh texture each time (the previous one has expired).
void LoadTexture(benchmark::State& state, std::string const& name) {
    if (!OpenContext()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    for (auto _ : state) {
        boost::shared_ptr<TTexture> texture = TTexture::Get(name.c_str());
        if (!texture) {
            state.SkipWithError("texture load failed");
            break;
        }
        // OpenGL may queue work and return early; waiting here brings the upload into the measured
        // time.
        glFinish();
        benchmark::DoNotOptimize(texture.get());
    }
}

void BM_LoadTexturePng(benchmark::State& state) {
    LoadTexture(state, Files().png);
}
BENCHMARK(BM_LoadTexturePng)->Unit(benchmark::kMillisecond);

void BM_LoadTextureJpeg(benchmark::State& state) {
    LoadTexture(state, Files().jpeg);
}
BENCHMARK(BM_LoadTextureJpeg)->Unit(benchmark::kMillisecond);

// The upload alone: a 1024x1024 surface filled from memory.
void BM_UploadSurface(benchmark::State& state) {
    if (!OpenContext()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    // The source pixels are prepared once, outside the loop, so filling this vector is not
    // measured.
    std::vector<TColor32> pixels(1024 * 1024, TColor32(0xFF336699));
    for (auto _ : state) {
        // A new surface per iteration puts its creation and destruction into the time along with
        // the fill.
        TGLTextureData surface;
        surface.CreateSurface(1024, 1024, false);
        surface.FillSurface(1024, 1024, pixels.data());
        glFinish();
    }
}
BENCHMARK(BM_UploadSurface)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
