// The sample game at rest: its main menu waits for the player, and the event pump waits for
// input up to the next frame or task (the menu's 13 ms animation) instead of waking every
// millisecond. The clock is the test's: each wait for a platform event moves it on by the time
// the pump asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/platform/platform.h"
#include "core/window/animtask.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "game/gamemain.h"
#include "game/velmorainit.h"
#include "sdl/eventpump.h"
#include "sdl/platformdata.h"
#include "sdl/quazelexec.h"
#include "support/displayfailure.h"

namespace {

uint32_t gIdleNow = 1000;
uint32_t IdleSteppedTimer() {
    return gIdleNow;
}

struct IdleSeen {
    std::vector<uint32_t> waits;  // after the dialog came up
    std::string topName;
    bool settled = false;
    std::string displayFailure;
};
IdleSeen gIdleSeen;

// Three seconds at rest: every step of the menu's animation draws a frame.
constexpr uint32_t kIdleRestMs = 3000;

// Ends the run kIdleRestMs of the test's clock after the start-up settled.
class IdleStopTask : public TAnimTask {
public:
    IdleStopTask() { SetDelay(500, false, true, false); }
    bool Animate() override {
        if (!gIdleSeen.settled) {
            gIdleSeen.settled = true;
            gIdleSeen.waits.clear();
            if (TModalWindow* top = TWindowManager::GetInstance()->GetTopModalWindow())
                gIdleSeen.topName = top->GetName().c_str();
            SetDelay(kIdleRestMs, false, true, false);
            return true;
        }
        TPlatform::GetInstance()->Exit(0);
        return false;
    }
};

void IdleProbeMain(TPlatform* platform, char const* commandLine) {
    // A returning player's start: the main menu, without the first start's profile question
    // and without the start-up splash.
    TPlatform::SetConfig("askprofile", "0");
    TPlatform::SetConfig("splash", "0");
    TPlatformData::Of(platform)->GetEventPump()->SetWaitFunction(
        [](uint32_t timeoutMs, std::vector<TRawEvent>*) {
            gIdleSeen.waits.push_back(timeoutMs);
            gIdleNow += timeoutMs;
            return TEventPump::kTimedOut;
        });
    platform->AdoptTask(new IdleStopTask);
    Main(platform, commandLine);
    gIdleSeen.displayFailure = DisplayFailure(TPlatformData::Of(platform));
}

TEST(IdleGame, TheWaitingMainMenuWakesThePumpOnlyForItsAnimation) {
    gIdleSeen = IdleSeen();
    gIdleNow = 1000;
    TPlatform::SetTimerSource(IdleSteppedTimer);
    VelmoraInit();
    char name[] = "velmora";
    char* argv[] = {name, nullptr};
    int const status = QuazelExec(1, argv, IdleProbeMain, false);
    TPlatform::SetTimerSource(nullptr);
    ASSERT_TRUE(gIdleSeen.displayFailure.empty()) << gIdleSeen.displayFailure;
    EXPECT_EQ(0, status);
    ASSERT_TRUE(gIdleSeen.settled);
    EXPECT_EQ("scripts/mainmenu.lua", gIdleSeen.topName);
    // At rest the pump sleeps until the menu's next 13 ms animation step or its next frame,
    // at most twice a step, where it once woke every millisecond: waits of the shortest kind
    // are rare, and the longest is a whole step.
    uint32_t const kMenuStepMs = 13;
    EXPECT_LE(gIdleSeen.waits.size(), 2 * kIdleRestMs / kMenuStepMs + 10);
    ASSERT_FALSE(gIdleSeen.waits.empty());
    EXPECT_EQ(kMenuStepMs, *std::max_element(gIdleSeen.waits.begin(), gIdleSeen.waits.end()));
    auto const shortest = std::count(gIdleSeen.waits.begin(), gIdleSeen.waits.end(), 1u);
    EXPECT_LE(static_cast<size_t>(shortest), gIdleSeen.waits.size() / 10);
}

}  // namespace
