// The sample game's start-up under the headless context: the game's main routine runs
// "scripts/mainloop.lua" in the window script's state, which puts up the welcome dialog.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "core/platform/platform.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "game/gamemain.h"
#include "game/velmorainit.h"
#include "sdl/quazelexec.h"

namespace {

struct Seen {
    int turns = 0;
    std::string topName;
    bool hasPanel = false;
    TRect panel;
    int depth = 0;
    bool dialogWaits = false;
    unsigned char centre[4] = {1, 1, 1, 1};
};
Seen gSeen;

// Looks at the window stack after some turns of the running game, then asks it to quit.
class DialogProbe : public TTask {
public:
    bool DoTask() override {
        if (++gSeen.turns < 40) return true;
        TWindowManager* windows = TWindowManager::GetInstance();
        if (TModalWindow* top = windows ? windows->GetTopModalWindow() : nullptr) {
            gSeen.topName = top->GetName().c_str();
            for (TWindow* w = top; w; w = w->GetParent()) ++gSeen.depth;
            if (TWindow* panel = top->GetChildWindow("welcome", -1)) {
                gSeen.hasPanel = true;
                panel->GetWindowRect(&gSeen.panel);
            }
        }
        if (TWindowScript* script = windows ? windows->GetScript() : nullptr)
            gSeen.dialogWaits = script->CoroutineActive();
        glFinish();
        glReadPixels(512, 384, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, gSeen.centre);
        TPlatform::GetInstance()->Exit(0);
        return false;
    }
};

void ProbingMain(TPlatform* platform, char const* commandLine) {
    platform->AdoptTask(new DialogProbe);
    Main(platform, commandLine);
}

}  // namespace

TEST(SampleDialogTest, MainLoopScriptPutsUpTheWelcomeDialog) {
    gSeen = Seen();
    VelmoraInit();
    char name[] = "velmora";
    char* argv[] = {name, nullptr};
    QuazelExec(1, argv, ProbingMain, false);
    ASSERT_GE(gSeen.turns, 40);
    EXPECT_EQ("scripts/welcome.lua", gSeen.topName);
    EXPECT_EQ(2, gSeen.depth);  // the dialog over the screen root
    ASSERT_TRUE(gSeen.hasPanel);
    // The 480 x 320 panel is centred on the 1024 x 768 display.
    EXPECT_EQ(TRect(272, 224, 752, 544), gSeen.panel);
    EXPECT_TRUE(gSeen.dialogWaits);
    // The frame was drawn: the dialog's picture covers the middle of the screen.
    EXPECT_GT(gSeen.centre[0] + gSeen.centre[1] + gSeen.centre[2], 0);
}
