// The quit dialog from scripts/quit.lua: its fades, the alpha a script asks for, a close that
// happens once however often it is asked for, its globals gone with it, Escape as "No", and
// "Yes" ending the game in order.
#include "frontend/quit.h"

#include <gtest/gtest.h>

#include <string>

#include "core/platform/event.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/widgets/button.h"
#include "core/widgets/text.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "frontend/settings.h"
#include "ho/support/frontenddialog.h"
#include "ho/support/gamedriver.h"

using namespace frontendtest;

TEST(QuitDialogTest, FadesInToWhatTheScriptAsksAndClosesOnce) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(OpenDialog(g, "scripts/quit.lua"));
        TQuit* quit = Find<TQuit>("quit");
        ASSERT_NE(nullptr, quit);
        TText* question = Find<TText>("question");
        ASSERT_NE(nullptr, question);
        EXPECT_FLOAT_EQ(0.0f, quit->mAlpha);
        EXPECT_EQ(str("quit"), quit->GetName());

        // 2.5 per second: 0.2 s is half way, 0.4 s all the way.
        g.RunTopModalTasks(200);
        EXPECT_FLOAT_EQ(0.5f, quit->mAlpha);
        g.RunTopModalTasks(300);
        EXPECT_FLOAT_EQ(1.0f, quit->mAlpha);
        g.RunTopModalTasks(13);
        EXPECT_FALSE(quit->mFading);

        g.RunLua("ChangeQuitAlpha(0.5)");
        g.Turns(30);
        EXPECT_FLOAT_EQ(0.5f, quit->mAlpha);
        EXPECT_FLOAT_EQ(0.5f, quit->mBackground->mDrawSpec.mAlpha);
        EXPECT_EQ("scripts/quit.lua", TopName());

        CountCloses(g);
        g.RunLua("CloseMe()");
        g.RunTopModalTasks(100);
        g.RunTopModalTasks(300);
        g.RunLua("CloseMe()");  // asked again while the fade ends
        g.RunTopModalTasks(13);
        EXPECT_FLOAT_EQ(0.0f, quit->mAlpha);
        g.RunTopModalTasks(13);
        g.RunLua("CloseMe()");
        g.RunTopModalTasks(13);
        EXPECT_EQ("1", g.EvalLua("closes"));
        ASSERT_TRUE(TurnUntilTop(g, TGameDriver::kMainMenuLevel, 5));
        g.Turns(2);
        EXPECT_EQ("1", g.EvalLua("closes"));
        // Every global the dialog bound went with it.
        EXPECT_EQ("nil nil nil", g.EvalLua("tostring(ChangeQuitAlpha) .. ' ' .. tostring(CloseMe) .. ' ' .. "
                                           "tostring(CloseEverything)"));
    });
}

TEST(QuitDialogTest, APressInTheTitleAreaHoldsTheMouseWithoutMovingTheDialog) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(OpenDialog(g, "scripts/quit.lua"));
        TQuit* quit = Find<TQuit>("quit");
        ASSERT_NE(nullptr, quit);
        TRect const before = quit->GetRect();
        struct TCase {
            int x, y;
            bool taken;
        } const cases[] = {{20, 20, true},  {18, 12, true},   {320, 47, true}, {10, 20, false},
                           {20, 48, false}, {321, 20, false}, {20, 11, false}};
        for (TCase const& c : cases) {
            EXPECT_EQ(c.taken, quit->OnMouseDown(TPoint(c.x, c.y))) << c.x << "," << c.y;
            EXPECT_EQ(c.taken, TWindowManager::GetInstance()->IsMouseListener(quit)) << c.x << "," << c.y;
            EXPECT_FALSE(quit->OnMouseMove(TPoint(c.x + 40, c.y + 40)));
            EXPECT_TRUE(quit->OnMouseUp(TPoint(c.x, c.y)));
            EXPECT_FALSE(TWindowManager::GetInstance()->IsMouseListener(quit));
        }
        EXPECT_EQ(before, quit->GetRect());
    });
}

// Escape on the main menu asks whether to quit; Escape again is "No": the question fades away
// and the menu takes the keys again (a third Escape asks once more).
TEST(QuitDialogTest, EscapeAsksAndEscapeDismissesTheQuestion) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.TurnUntilMainMenu());
        for (int round = 0; round < 2; ++round) {
            g.PressControlKey(TEvent::kEscape);
            ASSERT_TRUE(TurnUntilTop(g, "scripts/quit.lua", 10)) << round;
            g.Turns(50);
            g.PressControlKey(TEvent::kEscape);
            ASSERT_TRUE(TurnUntilTop(g, TGameDriver::kMainMenuLevel, 100)) << round;
            g.Turns(2);
        }
        EXPECT_TRUE(g.Turn());  // the game still runs
    });
}

// The player says yes: the game ends with status 0 through its normal shutdown, which writes
// the preferences and a record that matches them.
TEST(QuitDialogTest, YesEndsTheGameInOrder) {
    TGameDriver game;
    int turns = 0;
    bool opened = false;
    game.RunMain([&](TGameDriver& g) {
        ++turns;
        if (!opened && TopName() == TGameDriver::kMainMenuLevel) {
            opened = true;
            g.RunLua("CreateNewUser('Ann')");
            g.RunLua("DisplayDialog({ 'scripts/quit.lua' })");
        }
        if (opened && TopName() == "scripts/quit.lua") {
            TWindow* yes = Find<TButton>("yes");
            ASSERT_NE(nullptr, yes);
            TRect rect;
            yes->GetWindowRect(&rect);
            g.Click(rect.left + 80, rect.top + 22);
        }
        if (turns > 2000) g.Platform()->Exit(3);
    });
    EXPECT_TRUE(opened);
    EXPECT_LT(turns, 2000);
    EXPECT_EQ(0, game.ExitStatus());
    game.RunEngine([](TGameDriver&) {
        EXPECT_TRUE(TSettings::CheckPrefsDatCrc());
        TSettings* settings = TSettings::CreateSettings();
        EXPECT_FALSE(__bPrefsDatCorrupted);
        ASSERT_EQ(1, settings->GetNumUsers());
        EXPECT_EQ(str("Ann"), settings->GetUserName(0));
        TSettings::DeleteSettings();
    });
}

// A dialog's globals are taken away only while they still call it: a later dialog that bound
// the same names keeps them.
TEST(QuitDialogTest, TheDialogMadeLastKeepsTheSharedGlobals) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        auto* first = new TQuit;
        auto* second = new TQuit;
        delete first;
        EXPECT_EQ("function", g.EvalLua("type(CloseMe)"));
        g.RunLua("CloseMe()");
        EXPECT_TRUE(second->mCloseWhenFaded);
        delete second;
        EXPECT_EQ("nil", g.EvalLua("type(CloseMe)"));
    });
}
