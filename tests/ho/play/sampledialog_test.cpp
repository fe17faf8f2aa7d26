// The sample game's start-up under the headless context: the game's main routine runs
// "scripts/mainloop.lua" in the window script's state, which puts up the main menu.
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

TEST(SampleDialogTest, MainLoopScriptPutsUpTheMainMenu) {
    Seen seen;
    TGameDriver game;
    // Looks at the window stack after some idle turns of the running game, then asks it to quit.
    game.RunMain([&seen](TGameDriver& g) {
        if (++seen.turns != 100) return;
        TWindowManager* windows = TWindowManager::GetInstance();
        if (TModalWindow* top = windows ? windows->GetTopModalWindow() : nullptr) {
            seen.topName = top->GetName().c_str();
            for (TWindow* w = top; w; w = w->GetParent()) ++seen.depth;
            if (TWindow* panel = top->GetChildWindow("mainmenu", -1)) {
                seen.hasPanel = true;
                panel->GetWindowRect(&seen.panel);
            }
        }
        if (TWindowScript* script = windows ? windows->GetScript() : nullptr)
            seen.dialogWaits = script->CoroutineActive();
        seen.centre = g.Pixel(512, 384);
        g.Platform()->Exit(0);
    });
    ASSERT_GE(seen.turns, 100);
    EXPECT_EQ("scripts/mainmenu.lua", seen.topName);
    EXPECT_EQ(2, seen.depth);  // the menu's level over the screen root
    ASSERT_TRUE(seen.hasPanel);
    // The menu covers the whole 1024 x 768 display.
    EXPECT_EQ(TRect(0, 0, 1024, 768), seen.panel);
    EXPECT_TRUE(seen.dialogWaits);
    // The frame was drawn: the menu's landscape covers the middle of the screen.
    EXPECT_NE(0u, seen.centre);
}
