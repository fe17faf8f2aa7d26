// The script commander in the running game (headless, through the game driver): made at
// start-up with the sample command script, its scripts waiting on waits that resume them by
// id, its stop flag set by the front end's quit to the menu, and shut down at quit.
#include <gtest/gtest.h>

#include <string>

#include "commander/supercommander.h"
#include "ho/support/gamedriver.h"

TEST(CommanderGameTest, MadeAtStartUpRunsWaitingScriptsAndGoesAtQuit) {
    TGameDriver game;
    int turns = 0;
    std::string block;
    std::string waiting;
    std::string resumed;
    bool queuedAtQuit = false;
    game.RunMain([&](TGameDriver& g) {
        ++turns;
        if (turns == 5) {
            block = g.EvalCommander("kHintButton");
            g.BindCommanderWaits();
            g.RunCommander("probe = 'waiting'; Wait(100); probe = 'resumed'", "probe");
            waiting = g.EvalCommander("probe");
            // One that is still waiting when the game ends.
            g.RunCommander("Wait(60000); late = true", "late");
        }
        if (turns == 30) {
            resumed = g.EvalCommander("probe");
            SuperCommander* commander = SuperCommander::GetExisting();
            queuedAtQuit = commander && commander->IsQueued(2) && !commander->IsQueued(1);
            g.RequestClose();
        }
    });
    EXPECT_EQ(30, turns);
    EXPECT_EQ("kHintButton", block);
    EXPECT_EQ("waiting", waiting);
    EXPECT_EQ("resumed", resumed);
    EXPECT_TRUE(queuedAtQuit);
    EXPECT_EQ(nullptr, SuperCommander::GetExisting());
}

TEST(CommanderGameTest, QuitToMainMenuSetsTheStopFlag) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        g.Turns(3);
        SuperCommander* commander = SuperCommander::GetExisting();
        ASSERT_NE(nullptr, commander);
        EXPECT_FALSE(commander->GetStop());
        g.BindCommanderWaits();
        g.RunCommander("Wait(50); resumed = true", "obj1");
        g.RunLua("QuitToMainMenu()");
        EXPECT_TRUE(commander->GetStop());
        g.Turns(10);
        // The script waits on; it is not resumed while the flag is set.
        EXPECT_EQ("nil", g.EvalCommander("resumed"));
        EXPECT_TRUE(commander->IsQueued(1));
    });
}
