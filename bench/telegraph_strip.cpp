// The telegraph's strip frame by frame: the red button pressed once, the Morse strip scrolling
// past its reading point with nothing keyed, so the first symbol that passes is missed and the
// strip starts over; at that moment the game shows its remark on the message board, made here as
// the game makes it (its picture held for the chapter, as the game's task manager holds it). Each
// frame is the puzzle's tick and draw (and the board's while it shows), on the platform's own
// display (SDL's "offscreen" driver when there is no X display), vsync off. Before the first
// frame a caption is drawn once, as the HUD draws its captions on every frame of play: the
// first text a process draws pays for setting up the display's text drawing, which play has
// long paid by the time a remark comes.
//
//   bench_telegraph_strip [frames]
//
// Default: 450 frames (the first symbol passes the reading point after about 5 s). Printed:
// the main thread's CPU time of a frame (median, 95th percentile and the longest, and the frame
// the remark came on with its time and the text layouts done in it) against the 16 ms of a
// frame at 60 Hz: the strip runs smoothly when no frame, the remark's included, takes longer. Reported, not
// enforced: timings belong to the machine. The exit status is 0 unless the display cannot be made or the
// strip never misses its first symbol.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/resgroup.h"
#include "base/resourcemanager.h"
#include "core/platform/platform.h"
#include "core/render/begin2d.h"
#include "core/render/renderer.h"
#include "core/text/textgraphic.h"
#include "core/texture/texture.h"
#include "game/gamesoundsource.h"
#include "gamewindow/taskmanager.h"
#include "gl/glheaders.h"
#include "puzzles/redbutton/puzzle_morze.h"
#include "soundsystem/soundsystem.h"
#include "support/benchplatform.h"
#include "support/benchtiming.h"
#include "tasks/messagetask.h"

namespace {

double const kTelegraphFrameBudgetMs = 16.0;

uint32_t gTelegraphBenchClock = 1000;
uint32_t TelegraphBenchClock() {
    return gTelegraphBenchClock;
}

int RunTelegraphBench(int frames, char** argv) {
    TPlatform::SetTimerSource(&TelegraphBenchClock);
    TPlatform* platform = OpenBenchPlatform("bench_telegraph_strip", argv);
    if (!platform) return 1;
    TRenderer* renderer = TRenderer::GetInstance();
    int status = 0;
    {
        ResGroup* group = TResourceManager::GetInstance()->GetResGroup("morze");
        if (group) {
            group->mAssets.mAutoLoad = true;
            group->mLoaded = true;
        }
        boost::shared_ptr<TTexture> const boardPicture = TTexture::Get(TMessageTask::kBoardTexture);
        auto* telegraph = new TPuzzle_morze();
        telegraph->CInit();
        for (int i = 0; i < 100 && !telegraph->IsOpen(); ++i) {
            gTelegraphBenchClock += 13;
            telegraph->OnTaskAnimate();
        }
        // The red button's middle, in the window (the close-up's corner at 286, 144).
        TPoint const button(286 + 302 + 40, 144 + 331 + 30);
        telegraph->OnMouseDown(button);
        telegraph->OnMouseUp(button);

        if (renderer->BeginDraw(false)) {
            TTextGraphic* caption =
                TTextGraphic::Create("Hint", 100, 20, TTextGraphic::kCenter, "fonts/times.mvec", 16,
                                     TColor(1.0f, 1.0f, 1.0f, 1.0f));
            {
                TBegin2d scope;
                caption->Draw(TRect(40, 90, 140, 110), 1.0f, 0, 1.0f);
            }
            TTextGraphic::Destroy(caption);
            renderer->EndDraw(true);
        }

        // The remark as the game's "Overlay_Message" makes it from the puzzle's label.
        str const remarkText = TTaskManager::MessageText("chapter1_level1_scene3_dialog_puzzle_error_1");
        std::unique_ptr<TMessageTask> remark;
        std::vector<double> frameCpu;
        int remarkFrame = -1;
        unsigned long remarkLayouts = 0;
        for (int f = 0; f < frames && status == 0; ++f) {
            if (!renderer->BeginDraw(false)) {
                std::fprintf(stderr, "bench_telegraph_strip: the frame could not begin\n");
                status = 1;
                break;
            }
            double const cpu0 = benchtiming::ThreadCpuMs();
            bool const wasRunning = telegraph->IsRunning();
            unsigned long const layouts = TTextGraphic::mLayoutCount;
            gTelegraphBenchClock += 13;
            telegraph->OnTaskAnimate();
            if (wasRunning && !telegraph->IsRunning() && !remark) {
                remark = std::make_unique<TMessageTask>(remarkText, 2000, nullptr);
                remarkFrame = f;
            }
            if (remark) remark->Animate();
            telegraph->Draw();
            if (remark) remark->Draw();
            frameCpu.push_back(benchtiming::ThreadCpuMs() - cpu0);
            if (remarkFrame == f) remarkLayouts = TTextGraphic::mLayoutCount - layouts;
            renderer->EndDraw(true);
            glFinish();
        }
        if (status == 0 && remarkFrame < 0) {
            std::fprintf(stderr, "bench_telegraph_strip: the strip never missed its first symbol\n");
            status = 1;
        }
        remark.reset();
        delete telegraph;
        if (status == 0) {
            auto const longest = std::max_element(frameCpu.begin(), frameCpu.end());
            std::printf("telegraph strip: %d frames, the remark \"%s\" on frame %d; GL %s\n", frames,
                        remarkText.c_str(), remarkFrame,
                        reinterpret_cast<char const*>(glGetString(GL_RENDERER)));
            std::printf("frame (thread cpu)   median %7.3f ms, p95 %7.3f ms, longest %7.3f ms (frame %d)\n",
                        benchtiming::Median(frameCpu), benchtiming::P95(frameCpu), *longest,
                        static_cast<int>(longest - frameCpu.begin()));
            std::printf("the remark's frame   %7.3f ms, %lu text layouts\n",
                        frameCpu[static_cast<size_t>(remarkFrame)], remarkLayouts);
            std::printf("budget: every frame at most %.1f ms: %s\n", kTelegraphFrameBudgetMs,
                        *longest <= kTelegraphFrameBudgetMs ? "met" : "NOT met");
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
    int frames = 450;
    for (int i = 1; i < argc; ++i) {
        frames = benchtiming::FrameCountArg(argv[i]);
        if (frames <= 0) {
            std::fprintf(stderr, "usage: bench_telegraph_strip [frames]\n");
            return 2;
        }
    }
    // As the game's start-up does: "resources.xml" names its sounds through the game's systems.
    TGameSoundSource::Install();
    return RunTelegraphBench(frames, argv);
}
