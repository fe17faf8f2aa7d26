// The start-up splash on the virtual clock, stepped one 13 ms tick at a time: an entry's fade-in,
// hold and fade-out, a click skipping to the fade-out, an entry that holds until clicked, the
// waiting script resumed once, and times that are no number.
#include "frontend/splashwindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/sprite/sprite.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "ho/support/gamedriver.h"

namespace {

TSplashWindow* FindSplash() {
    TModalWindow* top = TWindowManager::GetInstance()->GetTopModalWindow();
    if (!top || top->GetName() != str("Splash")) return nullptr;
    return TWindow::GetCast<TSplashWindow>(top->GetChildWindow("splash", -1));
}

class SplashWindowTest : public ::testing::Test {
protected:
    // The entries are Lua text for SplashWindow's table; the dialog coroutine calls it between
    // two marks in "trace".
    void Run(std::string const& entries, std::function<void(TGameDriver&)> const& body) {
        game.RunGame([&](TGameDriver& g) {
            TWindowScript* script = TWindowManager::GetInstance()->GetScript();
            for (int i = 0; i < 300 && script->GetWaitState() != TWindowScript::kWaiting; ++i) g.Turn();
            ASSERT_EQ(TWindowScript::kWaiting, script->GetWaitState());
            // Run while the dialog coroutine waits, the text runs inside it.
            g.RunLua("trace = 'a'; SplashWindow(" + entries + "); trace = trace .. 'b'");
            body(g);
        });
    }
    // Ticks of 13 ms until the splash has gone (at most limit); the number of ticks run.
    static int TicksUntilGone(TGameDriver& g, int limit) {
        int ticks = 0;
        while (FindSplash() && ticks < limit) {
            g.RunTopModalTasks(13);
            ++ticks;
        }
        return ticks;
    }
    TGameDriver game;
};

TEST_F(SplashWindowTest, AnEntryFadesInHoldsAndFadesOutThenTheScriptGoesOnOnce) {
    Run("{ { pic = 'images/bgs/blackbg.png', up = 2, wait = 3, down = 1 } }", [](TGameDriver& g) {
        TSplashWindow* splash = FindSplash();
        ASSERT_NE(nullptr, splash);
        EXPECT_EQ("a", g.EvalLua("trace"));
        EXPECT_FLOAT_EQ(1.0f, splash->GetCoverAlpha());
        EXPECT_TRUE(splash->IsAppearing());
        g.RunTopModalTasks(13);  // the first tick only starts the clock
        EXPECT_FLOAT_EQ(1.0f, splash->GetCoverAlpha());
        for (int i = 0; i < 77; ++i) g.RunTopModalTasks(13);  // 1.001 s
        EXPECT_NEAR(0.5f, splash->GetCoverAlpha(), 0.01f);
        float coverBeforeEnd = 0.0f;
        int ticks = 78;
        while (FindSplash() && ticks < 1000) {
            coverBeforeEnd = splash->GetCoverAlpha();
            g.RunTopModalTasks(13);
            ++ticks;
        }
        // 6 s of steps after the starting tick.
        EXPECT_NEAR(6000.0 / 13.0 + 1.0, ticks, 1.5);
        EXPECT_NEAR(1.0f, coverBeforeEnd, 0.02f);
        EXPECT_EQ("ab", g.EvalLua("trace"));
        g.Turns(3);
        EXPECT_EQ("ab", g.EvalLua("trace"));
    });
}

TEST_F(SplashWindowTest, AClickDuringTheFadeInFadesOutFromTheCurrentDarknessOverTheFullDownTime) {
    Run("{ { up = 2, wait = 3, down = 1 }, { up = 1, wait = 1, down = 1 } }", [](TGameDriver& g) {
        TSplashWindow* splash = FindSplash();
        ASSERT_NE(nullptr, splash);
        g.RunTopModalTasks(13);
        for (int i = 0; i < 77; ++i) g.RunTopModalTasks(13);
        float const atClick = splash->GetCoverAlpha();
        EXPECT_NEAR(0.5f, atClick, 0.01f);
        EXPECT_TRUE(splash->OnMouseDown(TPoint(5, 5)));
        EXPECT_TRUE(splash->IsDisappearing());
        for (int i = 0; i < 20; ++i) g.RunTopModalTasks(13);  // 0.26 s
        EXPECT_NEAR(atClick + 0.26f, splash->GetCoverAlpha(), 0.01f);
        int ticks = 20;
        while (splash->GetQueued() == 1 && ticks < 200) {
            g.RunTopModalTasks(13);
            ++ticks;
        }
        // The second entry starts after the whole second of fade-out.
        EXPECT_NEAR(1000.0 / 13.0, ticks, 1.5);
        EXPECT_TRUE(splash->IsAppearing());
        EXPECT_FLOAT_EQ(1.0f, splash->GetCoverAlpha());
        EXPECT_EQ("a", g.EvalLua("trace"));
    });
}

TEST_F(SplashWindowTest, AnEntryOfAnUnknownKindHoldsUntilClicked) {
    Run("{ { ltype = 7, up = 0.5, down = 0.5 } }", [](TGameDriver& g) {
        TSplashWindow* splash = FindSplash();
        ASSERT_NE(nullptr, splash);
        for (int i = 0; i < 2000; ++i) g.RunTopModalTasks(13);
        EXPECT_TRUE(splash->IsWaiting());
        EXPECT_FLOAT_EQ(0.0f, splash->GetCoverAlpha());
        g.Click(100, 100);
        g.Turns(2);
        EXPECT_LT(TicksUntilGone(g, 200), 45);
        EXPECT_EQ("ab", g.EvalLua("trace"));
    });
}

TEST_F(SplashWindowTest, TimesThatAreNoPositiveNumberEndTheirStepOnTheNextTick) {
    Run("{ { up = 0, wait = 0/0, down = -1 }, { up = 1/0, wait = 'x', down = 0 } }", [](TGameDriver& g) {
        TSplashWindow* splash = FindSplash();
        ASSERT_NE(nullptr, splash);
        int ticks = 0;
        while (FindSplash() && ticks < 50) {
            g.RunTopModalTasks(13);
            if (FindSplash()) {
                EXPECT_FALSE(std::isnan(splash->GetCoverAlpha()));
                EXPECT_GE(splash->GetCoverAlpha(), 0.0f);
            }
            ++ticks;
        }
        // Per entry a starting tick and one tick for each of the three steps.
        EXPECT_EQ(8, ticks);
        EXPECT_EQ("ab", g.EvalLua("trace"));
    });
}

TEST_F(SplashWindowTest, AnEmptyListGoesOnAtOnceWithoutALevel) {
    Run("{}", [](TGameDriver& g) {
        EXPECT_EQ(nullptr, FindSplash());
        EXPECT_EQ("ab", g.EvalLua("trace"));
    });
}

TEST_F(SplashWindowTest, EndingTheSequenceTwiceResumesTheScriptOnce) {
    Run("{ { up = 1, wait = 1, down = 1 } }", [](TGameDriver& g) {
        TSplashWindow* splash = FindSplash();
        ASSERT_NE(nullptr, splash);
        TModalWindow* below = nullptr;
        splash->Exit();
        below = TWindowManager::GetInstance()->GetTopModalWindow();
        EXPECT_EQ(nullptr, FindSplash());
        EXPECT_EQ("ab", g.EvalLua("trace"));
        // The window lives until the manager's deferred deletion: a second end does nothing.
        g.Turns(2);
        EXPECT_EQ(below, TWindowManager::GetInstance()->GetTopModalWindow());
        EXPECT_EQ("ab", g.EvalLua("trace"));
    });
}

TEST_F(SplashWindowTest, ACloseRequestPopsTheSplashAndTheScriptGoesOnOnce) {
    Run("{ { ltype = 2, up = 0.5, down = 0.5 } }", [](TGameDriver& g) {
        ASSERT_NE(nullptr, FindSplash());
        for (int i = 0; i < 100; ++i) g.RunTopModalTasks(13);
        g.RequestClose();
        EXPECT_FALSE(g.Turn());
        EXPECT_EQ(nullptr, FindSplash());
        EXPECT_EQ("ab", g.EvalLua("trace"));
    });
}

TEST(SplashWindowOutsideACoroutineTest, RunsWithoutTheScriptWaiting) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        g.Turns(3);
        // Lua text asking for two results runs on the main state, not in the dialog coroutine.
        EXPECT_EQ(
            "ab",
            g.EvalLua("(function() trace = 'a'; SplashWindow({ { up = 0.1, wait = 0.1, down = 0.1 } }); "
                      "return trace .. 'b' end)()"));
        ASSERT_NE(nullptr, FindSplash());
        int ticks = 0;
        while (FindSplash() && ticks < 100) {
            g.RunTopModalTasks(13);
            ++ticks;
        }
        EXPECT_EQ(nullptr, FindSplash());
        EXPECT_LT(ticks, 40);
    });
}

}  // namespace
