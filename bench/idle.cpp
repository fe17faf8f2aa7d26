// The cost of the idle game: the sample starts as "velmora" does (its main menu waiting for
// the player, without the start-up splash), nothing happens for a while, and the program
// reports how often the event pump woke and how much processor time the whole process used in
// that time.
//
//   bench_idle [seconds]      (default 5, after one second to settle)
//
// The menu animates its landscape on a 13 ms step, so the pump wakes for each step and each
// frame is drawn; the menu's own cost per frame is bench/main_menu's. Without a display the offscreen video
// driver is used, whose event wait polls every millisecond inside SDL: run under a real or virtual X display
// (tools/run-on-xvfb 1024x768 build/bench/bench_idle) for the figure a player sees.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include "core/platform/platform.h"
#include "core/window/animtask.h"
#include "game/gamemain.h"
#include "game/velmorainit.h"
#include "sdl/platformdata.h"
#include "sdl/quazelexec.h"

namespace {

unsigned gSettleMs = 1000;
unsigned gMeasureMs = 5000;

long gWakeups = 0;
void (*gSoundNotifications)() = nullptr;

// Called by the event pump after every wait for a platform event.
void CountWakeup() {
    ++gWakeups;
    if (gSoundNotifications) gSoundNotifications();
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A timed task (never due before its time, so it does not wake the pump itself): the first
// run starts the measurement, the second ends it and the program.
class MeasureTask : public TAnimTask {
public:
    MeasureTask() { SetDelay(gSettleMs, false, true, false); }
    bool Animate() override {
        uint32_t const now = TPlatform::Timer();
        if (!mStarted) {
            mStarted = true;
            mStartMs = now;
            mStartWakeups = gWakeups;
            mStartCpu = CpuSeconds();
            SetDelay(gMeasureMs, false, true, false);
            return true;
        }
        double const seconds = (now - mStartMs) / 1000.0;
        double const cpu = CpuSeconds() - mStartCpu;
        std::printf("idle for %.2f s: %.1f event-pump wake-ups a second, %.2f%% of one core\n", seconds,
                    static_cast<double>(gWakeups - mStartWakeups) / seconds, 100.0 * cpu / seconds);
        TPlatform::GetInstance()->Exit(0);
        return false;
    }

private:
    bool mStarted = false;
    uint32_t mStartMs = 0;
    long mStartWakeups = 0;
    double mStartCpu = 0;
};

void IdleMain(TPlatform* platform, char const* commandLine) {
    // The main menu of a returning player, without the first start's profile question and
    // without the splash.
    TPlatform::SetConfig("askprofile", "0");
    TPlatform::SetConfig("splash", "0");
    TPlatformData* data = TPlatformData::Of(platform);
    gSoundNotifications = data->mHooks.soundNotifications;
    data->mHooks.soundNotifications = &CountWakeup;
    platform->AdoptTask(new MeasureTask);
    Main(platform, commandLine);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        char* end = nullptr;
        double const seconds = std::strtod(argv[1], &end);
        if (*end || !(seconds > 0) || seconds > 3600) {
            std::fprintf(stderr, "usage: bench_idle [seconds]\n");
            return 2;
        }
        gMeasureMs = static_cast<unsigned>(seconds * 1000);
    }
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    VelmoraInit();
    char name[] = "velmora";
    char* args[] = {name, nullptr};
    return QuazelExec(1, args, IdleMain, false);
}
