// Loading a resource group of the sample game step by step as the loading screen does, each
// step timed: the game's configuration, the platform with its display (SDL's "offscreen"
// driver when there is no X display), the resource manager reading "resources.xml", then a
// loading screen on its modal level stepped tick by tick until it closes. The group is
// unloaded after each run, so every run loads from the files again.
//
//   bench_resource_load [group] [--runs=N]
//
// Defaults: the chapter's group "ch1", 5 runs. Printed: per step, what it loaded and its time
// (min, median, max over the runs), then the budget: every step of the group within one 13 ms
// tick of the loading screen. The exit status is 0 unless the group cannot be found or a file
// of it fails to load; the budget is reported, not enforced (timings belong to the machine).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ambience/ambientsystem.h"
#include "base/resourcemanager.h"
#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "frontend/loadingscreen.h"
#include "game/gamemanager.h"
#include "game/gamesoundsource.h"
#include "game/velmorainit.h"
#include "sdl/platformdata.h"
#include "soundsystem/soundsystem.h"

namespace {

struct TLoadOptions {
    std::string group = "ch1";
    int runs = 5;
};

bool ParseLoadOptions(int argc, char** argv, TLoadOptions* options) {
    for (int i = 1; i < argc; ++i) {
        std::string const arg = argv[i];
        if (arg.rfind("--runs=", 0) == 0) {
            options->runs = std::atoi(arg.c_str() + 7);
            if (options->runs < 1) return false;
        } else if (!arg.empty() && arg[0] != '-') {
            options->group = arg;
        } else {
            return false;
        }
    }
    return true;
}

// One run: a loading screen for the group, stepped until it closes; the time of each step.
std::vector<double> LoadOnce(TWindowManager* windows, ResGroup* group) {
    auto* level = new TModalWindow;
    level->SetName("Loading Modal");
    auto* screen = new TLoadingScreen(0);
    level->AdoptChild(screen, false);
    windows->PushModal(level);
    screen->CInit();
    screen->AddResGroup(group);
    screen->Start();
    std::vector<double> steps;
    for (bool more = true; more && steps.size() < 100000;) {
        auto const t0 = std::chrono::steady_clock::now();
        more = screen->OnTaskAnimate();
        auto const t1 = std::chrono::steady_clock::now();
        steps.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    // The popped level goes now, as it would on the next event.
    windows->ClearDestroyedWindows();
    return steps;
}

int RunResourceLoad(TLoadOptions const& options, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    VelmoraInit();
    // As the game's start-up does: "resources.xml" names its sounds through the game's systems.
    TGameSoundSource::Install();
    auto* platform = new TPlatform(new TPlatformData(0, argv, false));
    platform->SetDisplay(1024, 768, false);
    TWindowManager* windows = platform->GetWindowManager();
    if (!windows || !windows->GetScreen()) {
        std::fprintf(stderr, "bench_resource_load: the display did not open: %s\n", SDL_GetError());
        delete platform;
        return 1;
    }
    int failures = 0;
    SetDbgSink([&failures](char const* line) {
        if (std::strstr(line, "TAssetMap::AddAsset")) ++failures;
        std::fprintf(stderr, "%s\n", line);
    });

    int status = 0;
    TResourceManager* resources = TResourceManager::GetInstance();
    ResGroup* group = resources->GetResGroup(options.group.c_str());
    if (!group || group->mResources.empty()) {
        std::fprintf(stderr, "bench_resource_load: \"resources.xml\" has no group \"%s\" with resources\n",
                     options.group.c_str());
        status = 1;
    } else {
        std::vector<std::vector<double>> runs;
        for (int run = 0; run < options.runs; ++run) {
            runs.push_back(LoadOnce(windows, group));
            resources->UnloadResGroup(options.group.c_str());
        }
        // The step's work: one file per step, then the step that notices the end and the close.
        std::vector<std::string> labels;
        for (auto const& [name, file] : group->mResources)
            labels.push_back(std::string(name.c_str()) + " (" + file.c_str() + ")");
        labels.push_back("(end noticed)");
        labels.push_back("(closed)");

        std::printf("resource group \"%s\": %zu files, %d runs; step times in ms (min / median / max)\n",
                    options.group.c_str(), group->mResources.size(), options.runs);
        double worst = 0;
        size_t const steps = runs.front().size();
        for (size_t s = 0; s < steps; ++s) {
            std::vector<double> times;
            for (auto const& run : runs) {
                if (s < run.size()) times.push_back(run[s]);
            }
            std::sort(times.begin(), times.end());
            worst = std::max(worst, times.back());
            std::printf("  step %2zu  %8.3f %8.3f %8.3f  %s\n", s + 1, times.front(), times[times.size() / 2],
                        times.back(), s < labels.size() ? labels[s].c_str() : "");
        }
        double const budget = TLoadingScreen::kStepMs;
        std::printf("budget: every step within one %.0f ms tick: %s (slowest step %.3f ms)\n", budget,
                    worst <= budget ? "met" : "EXCEEDED", worst);
        if (failures) {
            std::fprintf(stderr, "bench_resource_load: %d file(s) of the group failed to load\n", failures);
            status = 1;
        }
    }

    SetDbgSink(nullptr);
    TResourceManager::Shutdown();
    TGameManager::Shutdown();
    TSoundSystem::Shutdown();
    TAmbientSystem::Shutdown();
    delete platform;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    TLoadOptions options;
    if (!ParseLoadOptions(argc, argv, &options)) {
        std::fprintf(stderr, "usage: bench_resource_load [group] [--runs=N]\n");
        return 2;
    }
    return RunResourceLoad(options, argv);
}
