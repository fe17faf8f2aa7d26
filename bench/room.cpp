// The sample hall as a player sees it, frame after frame: the game started as the program starts
// it (its own start-up, main menu, new game and loading screen, on a virtual clock), the hall's
// first-visit tutorial dismissed, a pair of candle flames and smoke added to the room's effects
// by the command script, and the cursor over the room. The display is the platform's own (SDL's
// "offscreen" driver when there is no X display), vsync off; the game's files go to a private
// folder made for the run.
//
//   bench_room [frames] [--wait] [--stack]
//
// Default: 300 frames. A frame is the game level's tasks for 16 ms of the clock (the update),
// its draw, and the present, back to back as the game loop runs them: the rasteriser may still
// be finishing one frame while the next is prepared, and the run ends with glFinish so that all
// of its work is counted. --wait adds glFinish after every part of the frame and after the
// present, so that each part's time holds the rasteriser's work for it. The draw is the window manager's
// frame with its parts timed apart: the room (the game screen with the room's effects), the HUD
// (with its effects), other windows of the level, and the cursor overlay. --stack draws through
// the window manager's own DrawStack instead (no split).
// Printed: frames per second over the run (the figure to compare); time per frame and per part
// (median, p95); the drawing thread's CPU time for the draw; heap allocations per frame (update
// and draw apart) and minor page faults per frame once the room is warm; and the process's peak
// resident memory. Reported, not enforced: timings belong to the machine. The exit status is 0
// unless the game or the room cannot be reached.
#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/debug.h"
#include "core/platform/event.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/task/task.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "cursor/overlaycursor.h"
#include "effects/fx_scene.h"
#include "effects/fxsprite.h"
#include "frontend/loadingscreen.h"
#include "game/gameloop.h"
#include "game/gamemanager.h"
#include "game/velmorainit.h"
#include "gamewindow/gamescreen.h"
#include "gamewindow/gamewindow.h"
#include "gamewindow/taskmanager.h"
#include "gl/glheaders.h"
#include "hud/gui.h"
#include "mainmenu/mainmenu.h"
#include "scene/chapter.h"
#include "scene/scene.h"
#include "sdl/platformdata.h"
#include "sdl/quazelexec.h"
#include "support/allocationcounter.h"
#include "support/benchtiming.h"
#include "tasks/okbutton2.h"
#include "tasks/popuptutorial.h"

namespace {

int const kRoomWarmUpFrames = 30;
uint32_t const kRoomFrameMs = 16;

struct TRoomBenchOptions {
    int frames = 300;
    bool waitEachFrame = false;
    bool stack = false;
};

TRoomBenchOptions gRoomOptions;
int gRoomStatus = 0;

uint32_t gRoomClock = 1000;
uint32_t RoomBenchClock() {
    return gRoomClock;
}

double RoomBenchMs(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

long RoomBenchMinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Where the cut-scene player's Skip button sits on the screen.
constexpr int kRoomBenchCutSceneSkipX = 958;
constexpr int kRoomBenchCutSceneSkipY = 750;

std::string RoomBenchTopName() {
    TWindowManager* windows = TWindowManager::GetInstance();
    TModalWindow* top = windows ? windows->GetTopModalWindow() : nullptr;
    return top ? top->GetName().c_str() : "";
}

// One turn of the game loop after the clock moved on; a loading screen on top runs its loading
// step alone, as its own 13 ms ticks would.
bool RoomBenchTurn(TPlatform* platform, TGameLoop& loop) {
    TWindowManager* windows = platform->GetWindowManager();
    TModalWindow* top = windows ? windows->GetTopModalWindow() : nullptr;
    if (top && !top->GetChildren().empty() && TWindow::GetCast<TLoadingScreen>(top->GetChildren().front())) {
        gRoomClock += TLoadingScreen::kStepMs;
        top->DoModalProcess(TTask::kIdlePass);
        return true;
    }
    gRoomClock += 10;
    return loop.Turn();
}

void RoomBenchPost(TPlatform* platform, int32_t type, int x, int y) {
    TEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    // The pump takes the queue from its end.
    std::vector<TEvent>& queue = TPlatformData::Of(platform)->mEventQueue;
    queue.insert(queue.begin(), event);
}

TMainMenu* RoomBenchMainMenu() {
    TWindowManager* windows = TWindowManager::GetInstance();
    TModalWindow* top = windows ? windows->GetTopModalWindow() : nullptr;
    return top ? TWindow::GetCast<TMainMenu>(top->GetChildWindow("mainmenu", -1)) : nullptr;
}

// The game from its start to the hall with nothing in front of it; null when it does not come.
gamewindow* RoomBenchReachHall(TPlatform* platform, TGameLoop& loop) {
    for (int i = 0; i < 1000 && !RoomBenchMainMenu(); ++i) {
        if (!RoomBenchTurn(platform, loop)) return nullptr;
    }
    if (!RoomBenchMainMenu()) return nullptr;
    // A new game, as the menu's play entry starts one without a save.
    platform->GetWindowManager()->GetScript()->DoLuaString("NewGame()");
    // The opening movie and cut-scene come first; a player skips them: a click on the movie,
    // the cut-scene's Skip button scene by scene.
    for (int i = 0; i < 5000 && RoomBenchTopName() != "ch1"; ++i) {
        std::string const top = RoomBenchTopName();
        if (i % 20 == 0 && (top == "opening" || top == "intro")) {
            int const x = top == "opening" ? 512 : kRoomBenchCutSceneSkipX;
            int const y = top == "opening" ? 384 : kRoomBenchCutSceneSkipY;
            RoomBenchPost(platform, TEvent::kMouseMove, x, y);
            RoomBenchPost(platform, TEvent::kMouseDown, x, y);
            RoomBenchPost(platform, TEvent::kMouseUp, x, y);
        }
        if (!RoomBenchTurn(platform, loop)) return nullptr;
    }
    auto* window = dynamic_cast<gamewindow*>(TGameManager::GetInstance()->mCurrentElementWindow);
    if (RoomBenchTopName() != "ch1" || !window || !window->GetTaskManager()) return nullptr;
    // The first visit's message board goes by itself; the tutorial pop-up waits for its OK.
    TTaskManager* tasks = window->GetTaskManager();
    TPopUpTutorial* tip = nullptr;
    for (int i = 0; i < 1000 && !tip; ++i) {
        std::vector<TIDTask*> const found = tasks->FindTasks("PopUpTutorial");
        auto* shown = found.empty() ? nullptr : dynamic_cast<TPopUpTutorial*>(found.front());
        if (shown && shown->GetState() == TPopUpTutorial::kShowing) {
            tip = shown;
        } else if (!RoomBenchTurn(platform, loop)) {
            return nullptr;
        }
    }
    if (tip) {
        TOkButton2 const* ok = tip->GetOkButton();
        int const x = static_cast<int>(ok->mX) + 58, y = static_cast<int>(ok->mY) + 15;
        RoomBenchPost(platform, TEvent::kMouseMove, x, y);
        RoomBenchPost(platform, TEvent::kMouseDown, x, y);
        RoomBenchPost(platform, TEvent::kMouseUp, x, y);
        for (int i = 0; i < 200 && !tasks->FindTasks("PopUpTutorial").empty(); ++i) {
            if (!RoomBenchTurn(platform, loop)) return nullptr;
        }
    }
    // Candle flames and smoke in the room's effects, as a room script makes them; the cursor
    // over a bare part of the wall.
    tasks->SceneFX_ParticleBatchCreateAdv("hall", "bench_candles", "fx/candles.lua", 330.0f, 400.0f);
    RoomBenchPost(platform, TEvent::kMouseMove, 700, 200);
    for (int i = 0; i < 200; ++i) {
        if (!RoomBenchTurn(platform, loop)) return nullptr;
    }
    return window;
}

// The live particles of the candles' batch: its systems are the holder's children.
unsigned RoomBenchCandleParticles(gamewindow* window) {
    TScene* room = window->GetChapter()->GetCurrentScene();
    TFX_Scene* effects = room ? room->GetEffects() : nullptr;
    boost::shared_ptr<TFxSprite> holder = effects ? effects->GetParticle("bench_candles") : nullptr;
    unsigned live = 0;
    if (holder) {
        for (auto const& child : holder->mChildren) {
            if (auto system = TSprite::GetCast<TFxSprite>(child))
                live += system->GetSystem().GetParticleCount();
        }
    }
    return live;
}

struct TRoomBenchPart {
    char const* name;
    std::vector<double> ms;
};

void RoomBenchPrint(char const* what, std::vector<double> const& values) {
    std::printf("%-22s median %7.3f ms  p95 %7.3f ms\n", what, benchtiming::Median(values),
                benchtiming::P95(values));
}

void RunRoomFrames(TPlatform* platform, gamewindow* window) {
    TWindowManager* windows = platform->GetWindowManager();
    TRenderer* renderer = TRenderer::GetInstance();
    TModalWindow* level = windows->GetTopModalWindow();
    std::printf("room: \"%s\" of the sample chapter, %u candle particles, %d frames%s; GL %s\n",
                window->GetChapter()->GetCurrentScene()->GetName().c_str(), RoomBenchCandleParticles(window),
                gRoomOptions.frames, gRoomOptions.stack ? " through DrawStack" : "",
                reinterpret_cast<char const*>(glGetString(GL_RENDERER)));

    // The level's windows in the order the window manager draws them, each timed as one part.
    TRoomBenchPart room{"room", {}}, hud{"HUD", {}}, other{"other windows", {}}, cursor{"cursor", {}};
    std::vector<TRoomBenchPart*> parts;
    std::vector<TWindow*> drawn;
    for (auto it = window->GetChildren().rbegin(); it != window->GetChildren().rend(); ++it) {
        TWindow* child = *it;
        drawn.push_back(child);
        if (dynamic_cast<gamescreen*>(child)) {
            parts.push_back(&room);
        } else if (dynamic_cast<TGui*>(child)) {
            parts.push_back(&hud);
        } else {
            parts.push_back(&other);
        }
    }
    OverlayCursor* overlay = OverlayCursor::GetInstance();

    std::vector<double> frames, updates, draws, presents, drawCpu;
    long updateAllocations = 0, drawAllocations = 0, faults = 0;
    std::chrono::steady_clock::time_point runStart;
    std::vector<double> partMs(parts.size(), 0.0);
    for (int f = -kRoomWarmUpFrames; f < gRoomOptions.frames; ++f) {
        if (f == 0) {
            glFinish();
            runStart = std::chrono::steady_clock::now();
            faults = RoomBenchMinorFaults();
        }
        auto const t0 = std::chrono::steady_clock::now();
        long const a0 = gAllocations;
        gRoomClock += kRoomFrameMs;
        level->DoModalProcess(TTask::kIdlePass);
        auto const t1 = std::chrono::steady_clock::now();
        long const a1 = gAllocations;
        double const cpu0 = benchtiming::ThreadCpuMs();
        std::fill(partMs.begin(), partMs.end(), 0.0);
        double cursorMs = 0.0;
        if (gRoomOptions.stack) {
            windows->InvalidateScreen();
            windows->DrawStack();
        } else {
            level->DoModalProcess(TTask::kDrawPass);
            if (!renderer->BeginDraw(false)) {
                std::fprintf(stderr, "bench_room: the frame could not begin\n");
                gRoomStatus = 1;
                break;
            }
            for (size_t p = 0; p < drawn.size(); ++p) {
                auto const s = std::chrono::steady_clock::now();
                drawn[p]->DoDraw();
                if (gRoomOptions.waitEachFrame) glFinish();
                partMs[p] = RoomBenchMs(s, std::chrono::steady_clock::now());
            }
            auto const s = std::chrono::steady_clock::now();
            if (overlay) overlay->DoDraw();
            if (gRoomOptions.waitEachFrame) glFinish();
            cursorMs = RoomBenchMs(s, std::chrono::steady_clock::now());
        }
        auto const t2 = std::chrono::steady_clock::now();
        double const cpu1 = benchtiming::ThreadCpuMs();
        if (!gRoomOptions.stack) renderer->EndDraw(true);
        if (gRoomOptions.waitEachFrame) glFinish();
        auto const t3 = std::chrono::steady_clock::now();
        long const a2 = gAllocations;
        if (f >= 0) {
            updateAllocations += a1 - a0;
            drawAllocations += a2 - a1;
            frames.push_back(RoomBenchMs(t0, t3));
            updates.push_back(RoomBenchMs(t0, t1));
            draws.push_back(RoomBenchMs(t1, t2));
            presents.push_back(RoomBenchMs(t2, t3));
            drawCpu.push_back(cpu1 - cpu0);
            if (!gRoomOptions.stack) {
                for (TRoomBenchPart* part : {&room, &hud, &other}) part->ms.push_back(0.0);
                for (size_t p = 0; p < parts.size(); ++p) parts[p]->ms.back() += partMs[p];
                cursor.ms.push_back(cursorMs);
            }
        }
    }
    glFinish();
    double const runMs = RoomBenchMs(runStart, std::chrono::steady_clock::now());
    faults = RoomBenchMinorFaults() - faults;
    if (gRoomStatus != 0) return;
    int const n = gRoomOptions.frames;
    std::printf("fps over the run: %.1f (%d frames in %.1f ms, %s)\n", runMs > 0 ? 1000.0 * n / runMs : 0.0,
                n, runMs, gRoomOptions.waitEachFrame ? "each frame waited for" : "frames overlapping");
    RoomBenchPrint("frame", frames);
    RoomBenchPrint(" update", updates);
    RoomBenchPrint(" draw", draws);
    if (!gRoomOptions.stack) {
        for (TRoomBenchPart const* part : {&room, &hud, &other, &cursor}) {
            std::string const label = std::string("  ") + part->name;
            RoomBenchPrint(label.c_str(), part->ms);
        }
    }
    RoomBenchPrint(" present", presents);
    RoomBenchPrint("draw thread cpu", drawCpu);
    std::printf("heap allocations per frame: update %.2f, draw and present %.2f\n",
                static_cast<double>(updateAllocations) / n, static_cast<double>(drawAllocations) / n);
    std::printf("minor page faults per frame: %.2f\n", static_cast<double>(faults) / n);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory: %ld KiB\n", usage.ru_maxrss);
}

void RoomBenchEntry(TPlatform* platform, char const*) {
    TPlatform::SetConfig("askprofile", "0");
    TPlatform::SetConfig("splash", "0");
    TGameLoop loop(platform);
    if (!loop.Startup()) {
        std::fprintf(stderr, "bench_room: the game did not start\n");
        gRoomStatus = 1;
    } else if (gamewindow* window = RoomBenchReachHall(platform, loop)) {
        RunRoomFrames(platform, window);
    } else {
        std::fprintf(stderr, "bench_room: the hall did not come on top (top: \"%s\")\n",
                     RoomBenchTopName().c_str());
        gRoomStatus = 1;
    }
    loop.Shutdown();
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string const arg = argv[i];
        if (arg == "--wait") {
            gRoomOptions.waitEachFrame = true;
        } else if (arg == "--stack") {
            gRoomOptions.stack = true;
        } else if (benchtiming::FrameCountArg(arg) > 0) {
            gRoomOptions.frames = benchtiming::FrameCountArg(arg);
        } else {
            std::fprintf(stderr, "usage: bench_room [frames] [--wait] [--stack]\n");
            return 2;
        }
    }
    char folder[] = "/tmp/velmora-bench-room-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    setenv("XDG_DATA_HOME", folder, 1);
    setenv("HOME", folder, 1);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TPlatform::SetTimerSource(&RoomBenchClock);
    // The game's log would time its own writes: the lines are kept, and shown only on a failure.
    static std::string log;
    SetDbgSink([](char const* line) {
        if (log.size() < (1u << 20)) (log += line) += '\n';
    });
    VelmoraInit();
    char name[] = "velmora";
    char* args[] = {name, nullptr};
    QuazelExec(1, args, &RoomBenchEntry, false);
    SetDbgSink(nullptr);
    if (gRoomStatus != 0) std::fprintf(stderr, "bench_room: the game's log:\n%s", log.c_str());
    TPlatform::SetTimerSource(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return gRoomStatus;
}
