// The main menu's frames on the virtual clock, stepped one 13 ms frame at a time: the opening
// move, the glows of the entries, the overlay fade with its pending text, the pause, the light
// pulses and the moth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "core/anim/animatedsprite.h"
#include "core/math/point.h"
#include "core/sprite/sprite.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "ho/support/gamedriver.h"
#include "mainmenu/mainmenu.h"
#include "mainmenu/mm_task.h"

namespace {

char const* const kAnimateMenuProbe = R"(
calls = ""
DoModal = function(f) calls = calls .. "modal " .. f .. ";" end
-- Every dialog counts as there, whether or not the game has it yet.
loadfile = function() return function() end end
PushModal("menu level")
MakeDialog({ MainMenu({ x = 0, y = 0, w = 1024, h = 768 }) })
)";

// The test's menu, in its own level over the game's menu.
TMainMenu* FindAnimatedMenu() {
    // Matching on the level's name tells this menu from the game's own, which may sit in the same
    // stack. Null comes back when the level is missing.
    for (TModalWindow* modal : TWindowManager::GetInstance()->GetModalStack())
        if (modal->GetName() == str("menu level"))
            return TWindow::GetCast<TMainMenu>(modal->GetChildWindow("mainmenu", -1));
    return nullptr;
}

class MainMenuAnimateTest : public ::testing::Test {
protected:
    // The menu with its loading level gone and its first frame (check_user) run.
    void Run(bool first, std::function<void(TGameDriver&, TMainMenu*)> const& body) {
        // The ASSERTs inside return from this lambda only, so a failed set-up skips body and the
        // game still winds down through RunGame.
        game.RunGame([&](TGameDriver& g) {
            // The game's own menu has loaded; the test's goes over it.
            for (int i = 0; i < 300 && TWindowManager::GetInstance()->GetTopModalWindow()->GetName() !=
                                           str(TGameDriver::kMainMenuLevel);
                 ++i)
                g.Turn();
            // Set before the probe runs, so the flag is already in place when the menu is built.
            __mMainMenuFirst = first;
            g.RunLua(kAnimateMenuProbe);
            TMainMenu* menu = FindAnimatedMenu();
            ASSERT_NE(nullptr, menu);
            // Bounded, so a loading level that stays on top cannot hang the run; the name check
            // below turns running out of turns into a failure.
            for (int i = 0; i < 300 && TWindowManager::GetInstance()->GetTopModalWindow()->GetName() !=
                                           str("menu level");
                 ++i)
                g.Turn();
            g.Turns(3);
            ASSERT_STREQ("menu level", TWindowManager::GetInstance()->GetTopModalWindow()->GetName().c_str());
            body(g, menu);
        });
    }
    // n frames of 13 ms.
    static void Frames(TGameDriver& g, int n) {
        // Time moves only for the top modal, which Run has checked is the test's level. The frame
        // counts in the tests come from this step: 32 frames are 0.416 s.
        for (int i = 0; i < n; ++i) g.RunTopModalTasks(13);
    }
    TGameDriver game;
};

TEST_F(MainMenuAnimateTest, TheOpeningMoveEndsOneFrameAfterItsTasksReachTheirEnds) {
    game.Configure("askprofile", "1");
    Run(true, [](TGameDriver& g, TMainMenu* menu) {
        ASSERT_FALSE(menu->GetIntroTasks().empty());
        // The set-up turns have already moved the tasks on, so the count starts from what is left
        // of the 3 s.
        float const elapsed = menu->GetIntroTasks()[0].mElapsed;
        // Taking off 1e-3 keeps rounding noise from adding a frame when the division comes out
        // whole: with 0.4 s elapsed, 2.6 / 0.013 is 200, and the result is 201 with the removing
        // frame.
        int const expected = static_cast<int>(std::ceil((3.0f - elapsed) / 0.013f - 1e-3f)) + 1;
        int frames = 0;
        bool allDoneBefore = false;
        while (menu->IsIntroRunning() && frames < 400) {
            // Worked out again before each frame, so after the loop it describes the tasks just
            // before the last one. An empty list counts as not done, which proves the finished
            // tasks were still there for that frame to remove.
            allDoneBefore = !menu->GetIntroTasks().empty();
            for (TMainMenu::sBG_task const& task : menu->GetIntroTasks())
                allDoneBefore = allDoneBefore && task.mDone;
            EXPECT_FALSE(menu->IsInputEnabled());
            Frames(g, 1);
            ++frames;
        }
        // The frames that make up the rest of the 3 s, plus the one that removes the finished tasks.
        EXPECT_NEAR(expected, frames, 1);
        EXPECT_TRUE(allDoneBefore);
        EXPECT_TRUE(menu->IsInputEnabled());
        // In mMatrix, [0].x and [1].y hold the scale and row 2 the position.
        EXPECT_FLOAT_EQ(1.2f, menu->mBackground->mDrawSpec.mMatrix[0].x);
        EXPECT_FLOAT_EQ(1.0f, menu->mFarMountains->mDrawSpec.mMatrix[1].y);
        EXPECT_FLOAT_EQ(501.0f, menu->mNearGround->mDrawSpec.mMatrix[2].x);
        EXPECT_FLOAT_EQ(0.0f, menu->mUpperStonesLayer->mDrawSpec.mMatrix[2].x);
        EXPECT_EQ("modal scripts/profiles.lua;", g.EvalLua("calls"));
    });
}

TEST_F(MainMenuAnimateTest, HoveringPlayRaisesItsGlowPulsesItAndLeavingDropsIt) {
    Run(false, [](TGameDriver& g, TMainMenu* menu) {
        // A reference, so the later checks read the live state without fetching the entry again.
        TMainMenu::sButtonAlpha const& play = menu->GetEntry(TMainMenu::kPlay);
        EXPECT_FLOAT_EQ(0.6f, play.mGlowAlpha);
        menu->OnMouseMove(TPoint(850, 600));
        EXPECT_EQ(str("Gain"), play.mState);
        Frames(g, 28);  // 0.364 s
        EXPECT_EQ(str("Gain"), play.mState);
        Frames(g, 4);  // 0.416 s
        EXPECT_EQ(str("BigGlow"), play.mState);
        // Both start outside the range of an alpha, so the first frame replaces them.
        float low = 2.0f, high = 0.0f;
        for (int i = 0; i < 120; ++i) {
            Frames(g, 1);
            low = std::min(low, play.mGlowAlpha);
            high = std::max(high, play.mGlowAlpha);
        }
        EXPECT_NEAR(0.8f, low, 0.01f);
        EXPECT_NEAR(1.0f, high, 0.01f);
        EXPECT_FLOAT_EQ(play.mGlowAlpha, menu->mEntryGlow[TMainMenu::kPlay]->mDrawSpec.mAlpha);

        menu->OnMouseMove(TPoint(10, 700));
        EXPECT_EQ(str("Loose"), play.mState);
        // The glow can be at most 0.4 above its floor, which takes 0.133 s at this rate, so 11
        // frames are enough wherever the pulse was. The exact 0.6 below shows that it stops there
        // without overshooting.
        Frames(g, 11);  // 0.143 s at 3 per second
        EXPECT_EQ(str("SmallGlow"), play.mState);
        EXPECT_FLOAT_EQ(0.6f, play.mGlowAlpha);
        // The other entries never went past their floor of 0.
        EXPECT_FLOAT_EQ(0.0f, menu->GetEntry(TMainMenu::kHelp).mGlowAlpha);
    });
}

TEST_F(MainMenuAnimateTest, HoveringTheProfilesStoneGrowsTheWelcomeText) {
    Run(false, [](TGameDriver& g, TMainMenu* menu) {
        EXPECT_FLOAT_EQ(0.9f, menu->mWelcomeHolder->mDrawSpec.mMatrix[0].x);
        menu->OnMouseMove(TPoint(100, 100));
        Frames(g, 8);  // 0.104 s
        EXPECT_FLOAT_EQ(1.0f, menu->mWelcomeHolder->mDrawSpec.mMatrix[0].x);
        EXPECT_FLOAT_EQ(1.0f, menu->mWelcomeHolder->mDrawSpec.mMatrix[1].y);
        menu->OnMouseMove(TPoint(500, 300));
        // 1.17 s, time for both the text's scale and the stone's own glow to settle.
        Frames(g, 90);
        EXPECT_FLOAT_EQ(0.9f, menu->mWelcomeHolder->mDrawSpec.mMatrix[0].x);
        EXPECT_EQ(str("SmallGlow"), menu->GetEntry(TMainMenu::kProfiles).mState);
    });
}

TEST_F(MainMenuAnimateTest, TheOverlayFadesInAndRunsItsPendingTextOnceThenFadesBack) {
    Run(false, [](TGameDriver& g, TMainMenu* menu) {
        Frames(g, 40);  // the opening fade from black
        EXPECT_FLOAT_EQ(0.0f, menu->GetOverlayAlpha());
        EXPECT_FALSE(menu->IsFading());

        g.RunLua("ran = 0; MainMenuFadeAndScript(1, 'ran = ran + 1')");
        // 31 frames make 0.403 s and reach full alpha; the 32nd runs the text.
        Frames(g, 32);  // 0.4 s at 2.5 per second, plus the frame that sees the target
        EXPECT_FLOAT_EQ(1.0f, menu->GetOverlayAlpha());
        EXPECT_EQ("1", g.EvalLua("ran"));
        Frames(g, 31);
        EXPECT_FLOAT_EQ(0.0f, menu->GetOverlayAlpha());
        // Further idle frames would show a pending text that was kept and run again.
        Frames(g, 40);
        EXPECT_EQ("1", g.EvalLua("ran"));

        // The current alpha as the target: the fade stops on the next frame, nothing runs.
        g.RunLua("ChangeMainMenuAlpha(0)");
        EXPECT_TRUE(menu->IsFading());
        Frames(g, 1);
        EXPECT_FALSE(menu->IsFading());
        EXPECT_EQ("1", g.EvalLua("ran"));
    });
}

TEST_F(MainMenuAnimateTest, APauseFreezesEverythingAndNothingJumpsAfterIt) {
    Run(false, [](TGameDriver& g, TMainMenu* menu) {
        Frames(g, 5);
        float const fog = menu->GetFog().Tasks()[0]->mProgress;
        TVec2 const moth = menu->GetMothPosition();
        float const lights = menu->mCityLights[0]->mDrawSpec.mAlpha;
        g.RunLua("MainMenuPause(true)");
        // 1.3 s of paused frames. Had that time been saved up, the single frame after the pause
        // would move everything by far more than 0.013 s.
        Frames(g, 100);
        EXPECT_FLOAT_EQ(fog, menu->GetFog().Tasks()[0]->mProgress);
        EXPECT_FLOAT_EQ(moth.x, menu->GetMothPosition().x);
        EXPECT_FLOAT_EQ(lights, menu->mCityLights[0]->mDrawSpec.mAlpha);

        g.RunLua("MainMenuPause(false)");
        Frames(g, 1);
        auto const* task = static_cast<TMM_Task const*>(menu->GetFog().Tasks()[0].get());
        // Progress is a fraction of the whole pass: for a 400 s pass one frame adds 0.0000325,
        // while 1.3 s of saved time would add 0.00325, far outside the tolerance.
        EXPECT_NEAR(fog + 0.013f / task->mDuration, task->mProgress, 1e-6f);
        EXPECT_NEAR(lights - 0.6f * 0.013f, menu->mCityLights[0]->mDrawSpec.mAlpha, 1e-5f);
    });
}

TEST_F(MainMenuAnimateTest, TheLightsPulseEachAtItsOwnRate) {
    Run(false, [](TGameDriver& g, TMainMenu* menu) {
        float const first = menu->mCityLights[0]->mDrawSpec.mAlpha;
        float const third = menu->mCityLights[2]->mDrawSpec.mAlpha;
        Frames(g, 20);  // 0.26 s (and what was left of the last turn) of falling, at 0.6 and 0.3 per second
        float const firstDrop = first - menu->mCityLights[0]->mDrawSpec.mAlpha;
        float const thirdDrop = third - menu->mCityLights[2]->mDrawSpec.mAlpha;
        EXPECT_NEAR(0.6f * 0.265f, firstDrop, 0.008f);
        // Both lights fell for the same time, so the leftover from the last turn cancels out and
        // the tolerance can be much tighter than above.
        EXPECT_NEAR(2.0f * thirdDrop, firstDrop, 1e-4f);
        float lanternLow = 1.0f;
        // 2.6 s at 0.3 per second is 0.78 of travel, more than the 0.5 between the bounds, so the
        // third light must turn at least once.
        for (int i = 0; i < 200; ++i) {
            Frames(g, 1);
            lanternLow = std::min(lanternLow, menu->mLanternLight->mDrawSpec.mAlpha);
            ASSERT_GE(menu->mCityLights[2]->mDrawSpec.mAlpha, 0.5f);
            ASSERT_LE(menu->mCityLights[2]->mDrawSpec.mAlpha, 1.0f);
        }
        EXPECT_FLOAT_EQ(0.95f, lanternLow);
    });
}

TEST_F(MainMenuAnimateTest, TheMothDartsWithinItsRadiusAndReturns) {
    Run(false, [](TGameDriver& g, TMainMenu* menu) {
        EXPECT_TRUE(menu->IsMothAttacking());
        int attacks = 0;
        // The moth is already attacking at the start, so that first dart is not counted; only a
        // change from resting to attacking is.
        bool wasAttacking = true;
        for (int i = 0; i < 2000; ++i) {
            Frames(g, 1);
            bool const attacking = menu->IsMothAttacking();
            if (attacking && !wasAttacking) ++attacks;
            if (attacking) {
                TVec2 const target = menu->GetMothTarget();
                // The radius is measured from a fixed point, (788, 159), to the target and not to
                // the moth itself.
                ASSERT_LE(std::hypot(target.x - 788.0f, target.y - 159.0f), 35.0f + 1e-3f);
            }
            wasAttacking = attacking;
        }
        EXPECT_GT(attacks, 5);
        // The moth's draw spec carries its place; the glow and the title highlight share one alpha.
        TVec2 const moth = menu->GetMothPosition();
        EXPECT_FLOAT_EQ(moth.x, menu->mMoth->mDrawSpec.mMatrix[2].x);
        EXPECT_FLOAT_EQ(menu->mMothGlow->mDrawSpec.mAlpha, menu->mTitleHighlight->mDrawSpec.mAlpha);
    });
}

TEST(MainMenuMoth, EasingCurves) {
    // Mode 2 squares its input, -2 takes the square root, and 7 gives it back unchanged.
    EXPECT_FLOAT_EQ(0.25f, TMainMenu::Moth_Interp(0.5f, 2));
    EXPECT_FLOAT_EQ(0.5f, TMainMenu::Moth_Interp(0.25f, -2));
    EXPECT_FLOAT_EQ(0.3f, TMainMenu::Moth_Interp(0.3f, 7));
    // Mode 52 rises to 0.7 at 0.2, jumps to 0.775 just after, and ends at 1.075.
    EXPECT_NEAR(0.7f, TMainMenu::Moth_Interp(0.2f, 52), 1e-5f);
    // Sampled just past the jump, so the tolerance is wider to allow for the curve's slope.
    EXPECT_NEAR(0.775f, TMainMenu::Moth_Interp(0.2001f, 52), 1e-3f);
    EXPECT_NEAR(1.075f, TMainMenu::Moth_Interp(1.0f, 52), 1e-5f);
    // Two equal points have no direction between them; the angle is then 0. Below, a difference in
    // the last coordinate alone gives a quarter turn in radians.
    EXPECT_FLOAT_EQ(0.0f, TMainMenu::Moth_GetAlpha(3, 3, 3, 3));
    EXPECT_NEAR(3.14159265f / 2, TMainMenu::Moth_GetAlpha(0, 0, 0, 5), 1e-5f);
}

}  // namespace
