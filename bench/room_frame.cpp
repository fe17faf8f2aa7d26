// A full room run through the engine frame by frame: a 1024 x 768 backdrop, 80 alpha-blended
// pictures (10 of them moved by their objects every update), 120 click zones (one per picture
// and 40 rectangles) and 3 zoom windows, one of them open. The display is the platform's own
// (SDL's "offscreen" driver when there is no X display), vsync off.
//
//   bench_room_frame [frames]
//
// Default: 300 frames. Each frame is the room's Update (1/60 s) and Draw inside the renderer's
// frame, then the present and a glFinish. Then as many hover passes with the window closed: the
// room's OnMouseMove at a point that no zone holds, so every zone is tried. Printed: the main
// thread's CPU time for Update + Draw and for a hover pass (the engine's own work, held to the
// budgets of 2 ms and 0.2 ms, medians) and for the present. Reported, not enforced: timings
// belong to the machine. The exit status is 0 unless the display cannot be made.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "core/math/color32.h"
#include "core/platform/platform.h"
#include "core/render/begin2d.h"
#include "core/render/renderer.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "cursor/overlaycursor.h"
#include "gl/glheaders.h"
#include "scene/clickzone.h"
#include "scene/object.h"
#include "scene/pic.h"
#include "scene/scene.h"
#include "scene/zoom.h"
#include "sdl/platformdata.h"
#include "support/benchplatform.h"
#include "support/benchtiming.h"

namespace {

double const kFrameBudgetMs = 2.0;
double const kHoverBudgetMs = 0.2;

uint32_t gRoomBenchClock = 1000;
uint32_t RoomBenchClock() {
    return gRoomBenchClock;
}

// A picture: a disc of the colour on a transparent square.
boost::shared_ptr<TTexture> RoomBenchDisc(int size, TColor32 colour) {
    boost::shared_ptr<TTexture> texture =
        TTexture::Create(static_cast<unsigned>(size), static_cast<unsigned>(size), true);
    TColor32* pixels = nullptr;
    unsigned int pitch = 0;
    if (texture && texture->Lock(&pixels, &pitch) && pixels) {
        float const r = static_cast<float>(size) / 2.0f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                float const dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
                pixels[y * static_cast<int>(pitch) + x] = dx * dx + dy * dy < r * r ? colour : TColor32(0u);
            }
        texture->Unlock();
    }
    return texture;
}

// An object that moves its picture a little every update, as an animated picture would change.
class TRoomBenchMover : public TObject {
public:
    TRoomBenchMover(str name, boost::shared_ptr<TSprite> sprite)
        : TObject(name, "scripted"), mSprite(sprite) {}
    void Update(float seconds) override {
        mPhase += seconds;
        mSprite->mDrawSpec.mMatrix[2].x += std::sin(mPhase * 3.0f) * 0.5f;
    }

private:
    boost::shared_ptr<TSprite> mSprite;
    float mPhase = 0.0f;
};

void BuildRoomBenchRoom(TScene& room) {
    room.SetName("bench_room");
    room.GetBackdrop()->SetTexture(TTexture::Create(1024, 768, false));
    boost::shared_ptr<TTexture> disc = RoomBenchDisc(64, TColor32(200, 160, 90, 255));
    unsigned seed = 20261214u;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
    };
    for (int i = 0; i < 80; ++i) {
        str const name = str("pic") + str(std::to_string(i).c_str());
        boost::shared_ptr<TSprite> sprite = TSprite::Create(1 + i % 5, disc);
        sprite->mDrawSpec.mMatrix[2].x = static_cast<float>(next(960));
        sprite->mDrawSpec.mMatrix[2].y = static_cast<float>(next(700));
        sprite->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
        room.AddPic(new TPic(name, sprite, true));
        room.AddClickZone(new TClickZone(true, name, "alpha", sprite, TRect()));
        if (i < 10) room.AddObject(new TRoomBenchMover(name, sprite));
    }
    for (int i = 0; i < 40; ++i) {
        int const x = next(980), y = next(720);
        room.AddClickZone(new TClickZone(true, str("rect") + str(std::to_string(i).c_str()), "rect",
                                         boost::shared_ptr<TSprite>(), TRect(x, y, x + 40, y + 40)));
    }
    // Every zone changes the cursor, so that a hover pass tests each one's hit.
    for (auto const& zone : room.GetClickZones()) zone->SetCursorChanger(true);
    room.SortClickZones();
    for (int z = 0; z < 3; ++z) {
        auto* zoom = new TZoom(str("zoom") + str(std::to_string(z).c_str()),
                               TTexture::Create(600, 420, false), TVec2(200, 170));
        for (int i = 0; i < 5; ++i) {
            boost::shared_ptr<TSprite> sprite = TSprite::Create(1, disc);
            sprite->mDrawSpec.mMatrix[2].x = static_cast<float>(60 + 100 * i);
            sprite->mDrawSpec.mMatrix[2].y = 150.0f;
            sprite->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
            zoom->AddPic(new TPic(str("zpic"), sprite, true));
        }
        room.AddZoomWindow(zoom);
    }
}

int RunRoomBench(int frames, char** argv) {
    TPlatform::SetTimerSource(&RoomBenchClock);
    TPlatform* platform = OpenBenchPlatform("bench_room_frame", argv);
    if (!platform) return 1;
    TRenderer* renderer = TRenderer::GetInstance();
    OverlayCursor::Create(TPoint(1, 1));
    int status = 0;
    {
        TScene room(nullptr);
        BuildRoomBenchRoom(room);
        // Closed windows are skipped by updates, draws and input.
        room.SetZoom("zoom1", true);
        for (int i = 0; i < 30; ++i) room.Update(1.0f / 60.0f);
        std::printf(
            "room: 80 pictures (10 moving), %zu zones, %zu zoom windows (one open), %d frames; GL %s\n",
            room.GetClickZones().size(), room.GetZoomWindows().size(), frames,
            reinterpret_cast<char const*>(glGetString(GL_RENDERER)));
        std::vector<double> frameCpu, hoverCpu, raster;
        for (int f = -10; f < frames; ++f) {
            gRoomBenchClock += 16;
            if (!renderer->BeginDraw(false)) {
                std::fprintf(stderr, "bench_room_frame: the frame could not begin\n");
                status = 1;
                break;
            }
            double const cpu0 = benchtiming::ThreadCpuMs();
            room.Update(1.0f / 60.0f);
            {
                TBegin2d block;
                room.Draw();
            }
            double const cpu1 = benchtiming::ThreadCpuMs();
            renderer->EndDraw(true);
            glFinish();
            double const cpu2 = benchtiming::ThreadCpuMs();
            if (f >= 0) {
                frameCpu.push_back(cpu1 - cpu0);
                raster.push_back(cpu2 - cpu1);
            }
        }
        // The hover passes over the room's own zones (the open window would take every move):
        // the point lies on none of them, so every zone is tried.
        room.SetZoom("zoom1", false);
        for (int f = -10; f < frames; ++f) {
            double const hover0 = benchtiming::ThreadCpuMs();
            room.OnMouseMove(TPoint(1023, 767));
            double const hover1 = benchtiming::ThreadCpuMs();
            if (f >= 0) hoverCpu.push_back(hover1 - hover0);
        }
        if (status == 0) {
            double const frameMedian = benchtiming::Median(frameCpu),
                         hoverMedian = benchtiming::Median(hoverCpu);
            std::printf("update + draw (thread cpu)   median %7.3f ms  p95 %7.3f ms\n", frameMedian,
                        benchtiming::P95(frameCpu));
            std::printf("hover pass (thread cpu)      median %7.3f ms  p95 %7.3f ms\n", hoverMedian,
                        benchtiming::P95(hoverCpu));
            std::printf("present + finish (thread cpu) median %7.3f ms\n", benchtiming::Median(raster));
            std::printf("budget: update + draw at most %.2f ms: %s; hover pass at most %.2f ms: %s\n",
                        kFrameBudgetMs, frameMedian <= kFrameBudgetMs ? "met" : "NOT met", kHoverBudgetMs,
                        hoverMedian <= kHoverBudgetMs ? "met" : "NOT met");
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
    for (int i = 1; i < argc; ++i) {
        std::string const arg = argv[i];
        if (benchtiming::FrameCountArg(arg) > 0) {
            frames = benchtiming::FrameCountArg(arg);
        } else {
            std::fprintf(stderr, "usage: bench_room_frame [frames]\n");
            return 2;
        }
    }
    return RunRoomBench(frames, argv);
}
