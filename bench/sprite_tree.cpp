// Frames of a sprite tree of 100 and of 1,000 sprites, as a room with its objects draws
// every frame. Two measures each:
//   BM_SpriteTreeWalk: the tree alone, the texture draws counted instead of drawn: the
//     cost of walking, composing draw specs and ordering layers.
//   BM_SpriteTreeGL: the whole frame drawn through real textures and the renderer into a
//     headless OpenGL context (SDL's "offscreen" driver unless SDL_VIDEODRIVER says
//     otherwise), presented and finished on the GPU.
// The time per iteration is the time per frame; "allocs/frame" counts the heap allocations
// made while the tree draws and "allocs/sprite" the same per sprite drawn: both stay 0 (the
// GL test of sprite allocations keeps it so). The GL measure draws one frame before it
// counts, since the OpenGL driver builds its shaders on the first draw of a context.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/render/begin2d.h"
#include "core/render/displayhost.h"
#include "core/render/renderer.h"
#include "core/render/texturelink.h"
#include "core/render/vertexset.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "gl/gldisplayhandler.h"
#include "gl/glheaders.h"
#include "support/allocationcounter.h"
#include "support/benchdisplay.h"

namespace {

int const kWidth = 1024;
int const kHeight = 768;
int const kImage = 32;

// The stand-in texture of the walk, reached through the texture link.
struct TBenchTexture {
    long draws = 0;
};

TBenchTexture& Bench(TTexture const& t) {
    return *reinterpret_cast<TBenchTexture*>(const_cast<TTexture*>(&t));
}

boost::shared_ptr<TTexture> gTexture;  // the one texture of every sprite

// The tree walk alone: texture draws are counted, not drawn.
void InstallCountingLink() {
    TTextureLink link;
    link.getWidth = [](TTexture const&) { return unsigned(kImage); };
    link.getHeight = [](TTexture const&) { return unsigned(kImage); };
    link.hasAlpha = [](TTexture const&) { return true; };
    link.drawSprite = [](TTexture& t, TDrawSpec const&) { ++Bench(t).draws; };
    SetTextureLink(link);
}

// A room: a root holding groups of eight, four levels deep, on layers -1 to 2, turned,
// scaled and faded a little, spread over the display.
boost::shared_ptr<TSprite> BuildTree(int count) {
    std::vector<boost::shared_ptr<TSprite>> sprites;
    sprites.push_back(TSprite::Create(0, gTexture));
    sprites[0]->mDrawSpec = TDrawSpec(TVec2(kWidth / 2.0f, kHeight / 2.0f));
    for (int i = 1; i < count; ++i) {
        auto sprite = TSprite::Create(i % 4 - 1, gTexture);
        float const dx = static_cast<float>((i * 37) % 200 - 100);
        float const dy = static_cast<float>((i * 53) % 160 - 80);
        sprite->mDrawSpec = TDrawSpec(TVec2(dx, dy), 0.95f, 0.9f + 0.02f * (i % 5));
        sprite->mDrawSpec.mMatrix.Rotate(0.01f * (i % 7));
        sprites[(i - 1) / 8]->AddChild(sprite);
        sprites.push_back(sprite);
    }
    return sprites[0];
}

class TBenchDisplay {
public:
    bool Open() {
        if (!mGL.Open(kWidth, kHeight)) return false;

        gTexture = TTexture::Create(kImage, kImage, true);
        TColor32* texels = nullptr;
        unsigned int pitch = 0;
        if (!gTexture || !gTexture->Lock(&texels, &pitch)) return false;
        for (int y = 0; y < kImage; ++y)
            for (int x = 0; x < kImage; ++x)
                texels[y * pitch + x] =
                    TColor32(static_cast<unsigned char>(x * 8), 96, 160, (x + y) % 3 ? 255 : 128);
        gTexture->Unlock();
        return true;
    }

    ~TBenchDisplay() {
        gTexture.reset();
        mGL.Close();
    }

private:
    TBenchGLDisplay mGL;
};

void BM_SpriteTreeWalk(benchmark::State& state) {
    boost::shared_ptr<TBenchTexture> counted(new TBenchTexture());
    gTexture = boost::shared_ptr<TTexture>(counted, reinterpret_cast<TTexture*>(counted.get()));
    InstallCountingLink();
    int const count = static_cast<int>(state.range(0));
    boost::shared_ptr<TSprite> root = BuildTree(count);
    TDrawSpec const place;
    root->Draw(place, -1);
    long const before = gAllocations;
    for (auto _ : state) root->Draw(place, -1);
    long const allocations = gAllocations - before;
    if (Bench(*gTexture).draws != count * (static_cast<long>(state.iterations()) + 1))
        state.SkipWithError("not every sprite was drawn");
    state.counters["allocs/frame"] = double(allocations) / double(state.iterations());
    state.counters["sprites/s"] =
        benchmark::Counter(double(count) * state.iterations(), benchmark::Counter::kIsRate);
    root.reset();
    gTexture.reset();
    SetTextureLink(TTextureLink());
}
BENCHMARK(BM_SpriteTreeWalk)->Arg(100)->Arg(1000);

void BM_SpriteTreeGL(benchmark::State& state) {
    {
        TBenchDisplay display;
        if (!display.Open()) {
            state.SkipWithError("no OpenGL context");
        } else {
            TRenderer* renderer = TRenderer::GetInstance();
            int const count = static_cast<int>(state.range(0));
            boost::shared_ptr<TSprite> root = BuildTree(count);
            long allocations = 0;
            auto frame = [&]() {
                renderer->BeginDraw(false);
                renderer->FillRect(TURect(0, 0, kWidth, kHeight), TColor(0, 0, 0, 1),
                                   boost::shared_ptr<TTexture>());
                long const before = gAllocations;
                {
                    TBegin2d block;
                    root->Draw(TDrawSpec(), -1);
                }
                allocations += gAllocations - before;
                renderer->EndDraw(true);
                glFinish();
            };
            frame();
            allocations = 0;
            for (auto _ : state) frame();
            double const perFrame = double(allocations) / double(state.iterations());
            state.counters["allocs/frame"] = perFrame;
            state.counters["allocs/sprite"] = perFrame / count;
            renderer->SetTexture(boost::shared_ptr<TTexture>());
        }
    }
    SetTextureLink(TTextureLink());
}
BENCHMARK(BM_SpriteTreeGL)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
