// The sample game at rest: its welcome dialog waits for the player, and the event pump waits
// for input up to the next frame or task instead of waking every millisecond. The clock is
// the test's: each wait for a platform event moves it on by the time the pump asked for.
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

namespace {

uint32_t gIdleNow = 1000;
uint32_t IdleSteppedTimer() {
    return gIdleNow;
}

struct IdleSeen {
    std::vector<uint32_t> waits;  // after the dialog came up
    std::string topName;
    bool settled = false;
};
IdleSeen gIdleSeen;

// Ends the run ten seconds of the test's clock after the start-up settled.
class IdleStopTask : public TAnimTask {
public:
    IdleStopTask() { SetDelay(500, false, true, false); }
    bool Animate() override {
        if (!gIdleSeen.settled) {
            gIdleSeen.settled = true;
            gIdleSeen.waits.clear();
            if (TModalWindow* top = TWindowManager::GetInstance()->GetTopModalWindow())
                gIdleSeen.topName = top->GetName().c_str();
            SetDelay(10000, false, true, false);
            return true;
        }
        TPlatform::GetInstance()->Exit(0);
        return false;
    }
};

void IdleProbeMain(TPlatform* platform, char const* commandLine) {
    // A returning player's start: the welcome dialog, without the first start's profile question.
    TPlatform::SetConfig("askprofile", "0");
    TPlatformData::Of(platform)->GetEventPump()->SetWaitFunction(
        [](uint32_t timeoutMs, std::vector<TRawEvent>*) {
            gIdleSeen.waits.push_back(timeoutMs);
            gIdleNow += timeoutMs;
            return TEventPump::kTimedOut;
        });
    platform->AdoptTask(new IdleStopTask);
    Main(platform, commandLine);
}

TEST(IdleGame, TheWaitingWelcomeDialogWakesThePumpAFewTimesASecond) {
    gIdleSeen = IdleSeen();
    gIdleNow = 1000;
    TPlatform::SetTimerSource(IdleSteppedTimer);
    VelmoraInit();
    char name[] = "velmora";
    char* argv[] = {name, nullptr};
    int const status = QuazelExec(1, argv, IdleProbeMain, false);
    TPlatform::SetTimerSource(nullptr);
    EXPECT_EQ(0, status);
    ASSERT_TRUE(gIdleSeen.settled);
    EXPECT_EQ("scripts/welcome.lua", gIdleSeen.topName);
    // Ten seconds at rest: the pump waits the longest it may (50 ms) nearly every time, where
    // it once woke every millisecond.
    EXPECT_LE(gIdleSeen.waits.size(), 10000u / TEventPump::kMaxIdleWaitMs + 10);
    std::vector<uint32_t> sorted = gIdleSeen.waits;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_FALSE(sorted.empty());
    EXPECT_EQ(TEventPump::kMaxIdleWaitMs, sorted[sorted.size() / 2]);
}

}  // namespace
