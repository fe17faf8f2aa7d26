// The task manager's Lua functions kept by a script past their chapter: a script keeps each
// function of the manager's tables in a variable (as "keptSAA = SAA" would), the player leaves
// the chapter by the pause dialog's "Main menu", and the script calls them. Each call is refused
// with one log line for the function; none reaches the freed manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "gamewindow/taskmanager.h"
#include "ho/support/gamedriver.h"
#include "ho/support/taskmanagerchapter.h"

using TaskManagerKeptLuaTest = TTaskManagerChapterTest;

TEST_F(TaskManagerKeptLuaTest, KeptFunctionsAreRefusedOnceTheChapterIsLeft) {
    Run([&](TGameDriver& g) {
        std::vector<TTaskManager::TLuaFunction> const& rows = TTaskManager::GetLuaFunctions();
        ASSERT_EQ(80u, rows.size());
        g.RunCommander("kept = {}");
        for (TTaskManager::TLuaFunction const& row : rows)
            g.RunCommander(std::string("kept['") + row.name + "'] = " + row.name);
        // While the chapter plays, a kept function is the manager's as the global is.
        g.RunCommander("kept['Wait'](60000, false)");
        EXPECT_EQ(1u, Count("WaitTask"));

        // The pause dialog's "Main menu": every level above the screen goes, the game window
        // with its manager among them.
        g.RunLua("QuitToMainMenu()");
        g.Turns(2);
        TWindowManager* windows = TWindowManager::GetInstance();
        ASSERT_EQ(static_cast<TModalWindow*>(windows->GetScreen()), windows->GetTopModalWindow());
        EXPECT_EQ("nil", g.EvalCommander("type(SAA)"));

        for (TTaskManager::TLuaFunction const& row : rows) {
            SCOPED_TRACE(row.name);
            log.clear();
            std::string const call = std::string("kept['") + row.name + "']('hall', 1, 2, 3, true)";
            g.RunCommander(call);
            g.RunCommander(call);
            std::string const refusal =
                std::string(row.name) + " called after its chapter's task manager was destroyed";
            size_t refusals = 0;
            for (std::string const& line : log) {
                if (line.find(refusal) != std::string::npos) ++refusals;
            }
            EXPECT_EQ(1u, refusals);
        }
    });
}
