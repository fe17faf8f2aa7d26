// A frame of the layered comics scene as a cut-scene shows it: three layers, ten sprites, four
// texts (page-sized text textures), two particle effects, the cinema bars moving and a dialog
// strip with a line of text, timed frame by frame on the platform's own display (SDL's
// "offscreen" driver when there is no X display), vsync off.
//
//   bench_comics_scene [frames]
//
// Default: 300 frames. Each frame advances the bars and the particle effects by 16 ms of a
// virtual clock, then draws the scene inside the renderer's frame, then presents and waits for
// the rasteriser (glFinish), so the rasteriser's work is measured apart.
// Printed: the main thread's time in the scene's Draw (wall and thread CPU time, the figure held
// to the budget), the rasteriser's time, and the texture memory the named sprites and texts
// hold. Budget: at most 2 ms of main-thread time per frame (median); reported, not enforced:
// timings belong to the machine. The exit status is 0 unless the display cannot be made.
//
// Then the comics player's scene switch, 20 times: the scene cleared, the tasks flushed, a
// new Lua state with the player's 58 functions and a small scene file run in it. Budget: at
// most 20 ms (median), a hitch the player would see.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "base/texttexture.h"
#include "comics/animationengine.h"
#include "comics/fx_layered_scene.h"
#include "core/io/file.h"
#include "core/math/urect.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "effects/fxspriteanimtask.h"
#include "gl/glheaders.h"
#include "support/benchplatform.h"
#include "support/benchtiming.h"

namespace {

double const kComicsBudgetMs = 2.0;
double const kComicsSwitchBudgetMs = 20.0;

char const kComicsBenchScene[] =
    "return function()"
    "  Comics_LayerCreate({name = 'page', kusecenter = true});"
    "  Comics_SpriteCreate({layer = 'page', name = 'page1', texture = 'comics.page1', kusecenter = true});"
    "  Comics_LayerCreate({name = 'cart', x = 100, y = 560, slayer = 1});"
    "  Comics_SpriteCreate({layer = 'cart', name = 'body', texture = 'comics.cart_body'});"
    "  Comics_SpriteCreate({layer = 'cart', name = 'wheel', texture = 'comics.cart_wheel'});"
    "  Comics_Wait(1000, true); coroutine.yield() "
    "end";

// The median ms of a scene switch of a started player.
double ComicsBenchSceneSwitch() {
    TFile::AddMemoryFile("bench/comics_switch.lua", const_cast<char*>(kComicsBenchScene),
                         sizeof kComicsBenchScene - 1);
    auto* player = new TAnimationEngine;
    player->SetInGame(true);
    player->SendString("bench/comics_switch.lua");
    player->Start();
    std::vector<double> times;
    for (int i = 0; i < 20; ++i) {
        auto const t0 = std::chrono::steady_clock::now();
        player->PlayScene("bench/comics_switch.lua");
        auto const t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    delete player;
    return benchtiming::Median(times);
}

uint32_t gComicsBenchClock = 1000;
uint32_t ComicsBenchClock() {
    return gComicsBenchClock;
}

boost::shared_ptr<TTexture> ComicsBenchPicture(unsigned w, unsigned h, TColor colour) {
    auto texture = TTexture::Create(w, h, true);
    if (texture) TRenderer::GetInstance()->FillRect(TURect(0, 0, w, h), colour, texture);
    return texture;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300;
    if (argc > 1) {
        frames = std::atoi(argv[1]);
        if (argc > 2 || frames <= 0 || frames > 1000000) {
            std::fprintf(stderr, "usage: bench_comics_scene [frames]\n");
            return 2;
        }
    }
    TPlatform::SetTimerSource(&ComicsBenchClock);
    TPlatform* platform = OpenBenchPlatform("bench_comics_scene", argv);
    if (!platform) return 1;
    TFile::ScanForResources();
    TRenderer* renderer = TRenderer::GetInstance();
    {
        auto modal = std::make_unique<TModalWindow>();
        TFX_Layered_Scene scene(TSprite::Create(0));
        modal->GetClock()->Start();
        scene.SetClock(modal.get());
        char const* const layers[3] = {"back", "middle", "front"};
        for (int i = 0; i < 3; ++i) scene.CreateLayer(layers[i], 0, 0, 1, i, true);
        auto page = ComicsBenchPicture(1024, 768, TColor(0.9f, 0.85f, 0.75f, 1.0f));
        auto figure = ComicsBenchPicture(160, 220, TColor(0.3f, 0.4f, 0.7f, 0.9f));
        for (int i = 0; i < 10; ++i) {
            auto sprite = TSprite::Create(0, i == 0 ? page : figure);
            sprite->mDrawSpec.mMatrix[2] =
                i == 0 ? TVec3(512, 384, 1) : TVec3(100.0f + 90.0f * i, 200.0f + 30.0f * (i % 4), 1);
            scene.AddSprite(layers[i == 0 ? 0 : 1 + i % 2], sprite);
        }
        char const* const texts[4] = {"The cart came down the hill road at dusk.",
                                      "Nobody met it at the gate.", "The bell rang at midnight.",
                                      "Hollow Reach, the first night."};
        for (int i = 0; i < 4; ++i)
            scene.CreateText("front", ("text" + std::to_string(i)).c_str(), texts[i], "", 32,
                             -400.0f + 40.0f * i, -300.0f + 90.0f * i, 1, 0, true);
        scene.CreateParticle("middle", "glow", "particles/glow.lua", 300, 300, 0);
        scene.CreateParticle("front", "spark", "particles/spark.lua", 700, 250, 0);
        // The dialog strip: its panel and a line of text.
        auto strip = TSprite::Create(0, ComicsBenchPicture(1024, 125, TColor(0, 0, 0, 0.6f)));
        strip->mDrawSpec.mMatrix[2] = TVec3(512, 62, 1);
        strip->AddChild(TSprite::Create(0, GetTextTexture("Welcome to Hollow Reach.", TRect(0, 0, 860, 100),
                                                          24, TColor(1, 1, 1, 1), 0, "fonts/georgia.mvec")));
        scene.GetDialogStrip()->AddChild(strip);
        scene.BlackBarsAlpha(0.0f, 0.25f, nullptr);

        std::printf(
            "comics scene: 3 layers, 10 sprites, 4 texts, 2 particle effects, bars, a strip; %d frames; "
            "GL renderer %s\n",
            frames, reinterpret_cast<char const*>(glGetString(GL_RENDERER)));
        std::vector<double> wall, cpu, raster;
        for (int f = -10; f < frames; ++f) {
            gComicsBenchClock += 16;
            scene.OnTaskAnimate(0.016f);
            if (TFxSpriteAnimTask* task = scene.GetParticleTask()) task->Animate();
            if (!renderer->BeginDraw(false)) {
                std::fprintf(stderr, "bench_comics_scene: the frame could not begin\n");
                break;
            }
            auto const t0 = std::chrono::steady_clock::now();
            double const c0 = benchtiming::ThreadCpuMs();
            renderer->Begin2d();
            scene.Draw();
            renderer->End2d();
            double const c1 = benchtiming::ThreadCpuMs();
            auto const t1 = std::chrono::steady_clock::now();
            renderer->EndDraw(true);
            glFinish();
            auto const t2 = std::chrono::steady_clock::now();
            if (f >= 0) {
                wall.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                cpu.push_back(c1 - c0);
                raster.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
            }
        }
        double const cpuMedian = benchtiming::Median(cpu);
        std::printf("scene draw (wall)            median %7.3f ms\n", benchtiming::Median(wall));
        std::printf("scene draw (thread cpu)      median %7.3f ms\n", cpuMedian);
        std::printf("rasteriser (present, finish) median %7.3f ms\n", benchtiming::Median(raster));
        std::printf("texture memory of the named sprites and texts: %.1f MB\n",
                    static_cast<double>(scene.GetTextureBytes()) / (1024.0 * 1024.0));
        std::printf("budget: at most %.1f ms main-thread time per frame: median %.3f ms, %s\n",
                    kComicsBudgetMs, cpuMedian, cpuMedian <= kComicsBudgetMs ? "met" : "NOT met");
        scene.ClearAll();
        modal.reset();
    }
    double const switchMs = ComicsBenchSceneSwitch();
    std::printf("scene switch (wall)          median %7.3f ms; budget %.0f ms, %s\n", switchMs,
                kComicsSwitchBudgetMs, switchMs <= kComicsSwitchBudgetMs ? "met" : "NOT met");
    delete platform;
    TPlatform::SetTimerSource(nullptr);
    return 0;
}
