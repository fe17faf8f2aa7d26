// The sample game's start-up under the headless context: the game's main routine runs
// "scripts/mainloop.lua" in the window script's state, which puts up the welcome dialog.
#include <gtest/gtest.h>

#include <string>

#include "core/platform/platform.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "ho/support/gamedriver.h"

namespace {

struct Seen {
    int turns = 0;
    std::string topName;
    bool hasPanel = false;
    TRect panel;
    int depth = 0;
    bool dialogWaits = false;
    uint32_t centre = 0;
};

}  // namespace

TEST(SampleDialogTest, MainLoopScriptPutsUpTheWelcomeDialog) {
    Seen seen;
    TGameDriver game;
    // Looks at the window stack after some idle turns of the running game, then asks it to quit.
    game.RunMain([&seen](TGameDriver& g) {
        if (++seen.turns != 40) return;
        TWindowManager* windows = TWindowManager::GetInstance();
        if (TModalWindow* top = windows ? windows->GetTopModalWindow() : nullptr) {
            seen.topName = top->GetName().c_str();
            for (TWindow* w = top; w; w = w->GetParent()) ++seen.depth;
            if (TWindow* panel = top->GetChildWindow("welcome", -1)) {
                seen.hasPanel = true;
                panel->GetWindowRect(&seen.panel);
            }
        }
        if (TWindowScript* script = windows ? windows->GetScript() : nullptr)
            seen.dialogWaits = script->CoroutineActive();
        seen.centre = g.Pixel(512, 384);
        g.Platform()->Exit(0);
    });
    ASSERT_GE(seen.turns, 40);
    EXPECT_EQ("scripts/welcome.lua", seen.topName);
    EXPECT_EQ(2, seen.depth);  // the dialog over the screen root
    ASSERT_TRUE(seen.hasPanel);
    // The 480 x 320 panel is centred on the 1024 x 768 display.
    EXPECT_EQ(TRect(272, 224, 752, 544), seen.panel);
    EXPECT_TRUE(seen.dialogWaits);
    // The frame was drawn: the dialog's picture covers the middle of the screen.
    EXPECT_NE(0u, seen.centre);
}
