// The pause dialog from scripts/pause.lua: the slide and the bar, Escape while it slides in,
// the volumes it shows and stores (on Escape too), a drag, and the sounds resumed once it has
// gone.
#include "frontend/pausemenu.h"

#include <gtest/gtest.h>

#include <string>

#include "core/platform/event.h"
#include "core/prefs/prefs.h"
#include "core/sound/soundinstance.h"
#include "core/sound/soundmanager.h"
#include "core/widgets/image.h"
#include "core/widgets/slider.h"
#include "core/window/windowmanager.h"
#include "frontend/settings.h"
#include "ho/support/frontenddialog.h"
#include "ho/support/gamedriver.h"
#include "ho/support/soundsystemfixture.h"
#include "soundsystem/soundsystem.h"

using namespace frontendtest;

namespace {

// Whether the one playing sound is paused.
bool Paused(TSoundSystem const& sounds) {
    return sounds.GetPlayingSounds().begin()->second.mInstance->IsPaused();
}

void OpenPause(TGameDriver& g, TPauseMenu** menu) {
    ASSERT_TRUE(OpenDialog(g, "scripts/pause.lua"));
    *menu = Find<TPauseMenu>("pause");
    ASSERT_NE(nullptr, *menu);
}

}  // namespace

TEST(PauseMenuTest, SlidesInThenFadesTheBarIn) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        TPauseMenu* menu = nullptr;
        OpenPause(g, &menu);
        TImage* panel = Find<TImage>("pausepanel");
        TImage* bar = Find<TImage>(TPauseMenu::kPauseBarName);
        ASSERT_NE(nullptr, panel);
        ASSERT_EQ(bar, menu->mPauseBar);
        EXPECT_EQ(panel, menu->mParentImage);
        EXPECT_FLOAT_EQ(0.0f, panel->GetAlpha());
        EXPECT_FLOAT_EQ(0.0f, bar->GetAlpha());
        // The window takes the keys of its level from the start.
        EXPECT_EQ(menu, TWindowManager::GetInstance()->GetTopModalWindow()->GetDefaultFocus());

        g.RunTopModalTasks(125);  // 4 per second: half way
        EXPECT_EQ(0, menu->GetRect().left);
        EXPECT_EQ(71, menu->GetRect().top);
        EXPECT_FLOAT_EQ(0.5f, panel->GetAlpha());
        EXPECT_FLOAT_EQ(0.0f, bar->GetAlpha());

        g.RunTopModalTasks(150);  // in place; the bar starts in the same tick
        EXPECT_EQ(0, menu->GetRect().top);
        EXPECT_FLOAT_EQ(1.0f, panel->GetAlpha());
        EXPECT_FLOAT_EQ(0.6f, bar->GetAlpha());
        g.RunTopModalTasks(125);
        EXPECT_FLOAT_EQ(1.0f, bar->GetAlpha());
        EXPECT_FALSE(menu->mBarFadingIn);
        EXPECT_EQ("scripts/pause.lua", TopName());
    });
}

// Escape while it slides in: the bar (still at 0) ends its fade-out on the next tick, the slide
// turns back from where it is, and the dialog closes once it is back at 0, resuming the paused
// sounds then and only once.
TEST(PauseMenuTest, EscapeWhileSlidingInReversesAndClosesAtZero) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        soundtest::PrepareSounds();
        soundtest::AddSound("chime", "sounds/found_item.ogg", 1.0f);
        TSoundSystem* sounds = TSoundSystem::GetInstance();
        sounds->PlayNamedSound("loop", "chime", true);
        sounds->PauseAllPlayingSound(true);
        ASSERT_EQ(1u, sounds->GetPlayingSounds().size());
        EXPECT_TRUE(Paused(*sounds));

        TPauseMenu* menu = nullptr;
        OpenPause(g, &menu);
        CountCloses(g);
        g.RunTopModalTasks(125);
        ASSERT_EQ(71, menu->GetRect().top);
        g.PressKey(TEvent::kEscape);
        for (int i = 0; i < 3 && !menu->mBarFadingOut; ++i) g.Turn();
        ASSERT_TRUE(menu->mBarFadingOut);
        g.RunTopModalTasks(13);
        EXPECT_FALSE(menu->mBarFadingOut);  // ended at once: the bar was at 0
        EXPECT_TRUE(menu->mCloseWhenFaded);
        float const turnedAt = menu->mAlpha;
        EXPECT_GT(turnedAt, 0.5f);
        g.RunTopModalTasks(50);
        EXPECT_NEAR(turnedAt - 0.2f, menu->mAlpha, 1e-5);
        EXPECT_TRUE(Paused(*sounds));
        g.RunTopModalTasks(200);
        EXPECT_FLOAT_EQ(0.0f, menu->mAlpha);
        EXPECT_EQ(142, menu->GetRect().top);
        EXPECT_EQ("0", g.EvalLua("closes"));
        EXPECT_TRUE(Paused(*sounds));
        g.RunTopModalTasks(13);
        EXPECT_EQ("1", g.EvalLua("closes"));
        EXPECT_FALSE(Paused(*sounds));
        menu->CloseMe();  // asked again before the dialog goes
        g.RunTopModalTasks(13);
        g.RunTopModalTasks(13);
        EXPECT_EQ("1", g.EvalLua("closes"));
        ASSERT_TRUE(TurnUntilTop(g, TGameDriver::kMainMenuLevel, 5));
        g.Turns(2);  // the dialog's windows go at the start of the next event
        EXPECT_EQ("nil nil nil nil nil",
                  g.EvalLua("tostring(CloseMe) .. ' ' .. tostring(SaveVolumes) .. ' ' .. "
                            "tostring(ChangeOptionsAlpha) .. ' ' .. tostring(Close_pause) .. ' ' .. "
                            "tostring(ToggleFullScreen)"));
        sounds->KillAllPlayingSound();
    });
}

TEST(PauseMenuTest, ShowsAndStoresTheEffectsAndMusicLevelsButNotTheAmbience) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        g.RunLua("CreateNewUser('Ann'); SetCurrentUser(0)");
        TPrefs* prefs = gSettings->mPrefs.get();
        prefs->SetInt("soundlevel", 400, 0, true);
        prefs->SetInt("musiclevel", 200, 0, true);
        prefs->SetInt("ambientlevel", 333, 0, true);
        TPauseMenu* menu = nullptr;
        OpenPause(g, &menu);
        TSlider* sfx = Find<TSlider>("sfxlevelslider");
        TSlider* music = Find<TSlider>("musiclevelslider");
        ASSERT_NE(nullptr, sfx);
        ASSERT_NE(nullptr, music);
        EXPECT_FLOAT_EQ(0.4f, sfx->GetValue());
        EXPECT_FLOAT_EQ(0.2f, music->GetValue());
        EXPECT_FLOAT_EQ(0.2f, menu->mMusicVolume);

        sfx->SetValue(0.7499f, false);
        music->SetValue(0.9f, false);
        g.RunLua("SaveVolumes()");
        EXPECT_EQ(749, prefs->GetInt("soundlevel", -1, 0));
        EXPECT_EQ(900, prefs->GetInt("musiclevel", -1, 0));
        EXPECT_EQ(333, prefs->GetInt("ambientlevel", -1, 0));
        EXPECT_TRUE(TSettings::CheckPrefsDatCrc());

        // Escape goes back to the game as "Resume" does: the levels set are kept.
        sfx->SetValue(0.25f, false);
        music->SetValue(0.5f, false);
        g.PressKey(TEvent::kEscape);
        ASSERT_TRUE(TurnUntilTop(g, TGameDriver::kMainMenuLevel, 100));
        EXPECT_EQ(250, prefs->GetInt("soundlevel", -1, 0));
        EXPECT_EQ(500, prefs->GetInt("musiclevel", -1, 0));
    });
}

TEST(PauseMenuTest, ADragMovesItAndTheClosingSlidePutsXBack) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        TPauseMenu* menu = nullptr;
        OpenPause(g, &menu);
        for (int i = 0; i < 4; ++i) g.RunTopModalTasks(125);
        ASSERT_EQ(0, menu->GetRect().top);
        EXPECT_FALSE(menu->OnMouseMove(TPoint(40, 40)));  // not captured
        EXPECT_FALSE(menu->OnMouseDown(TPoint(10, 20)));
        ASSERT_TRUE(menu->OnMouseDown(TPoint(20, 20)));
        EXPECT_TRUE(menu->OnMouseMove(TPoint(50, 30)));
        EXPECT_EQ(TPoint(30, 10), TPoint(menu->GetRect().left, menu->GetRect().top));
        EXPECT_TRUE(menu->OnMouseUp(TPoint(50, 30)));
        EXPECT_FALSE(menu->OnMouseMove(TPoint(80, 80)));
        EXPECT_EQ(30, menu->GetRect().left);

        g.RunLua("Close_pause()");
        g.RunTopModalTasks(250);  // the bar fades out
        g.RunTopModalTasks(13);   // the slide back starts
        EXPECT_EQ(0, menu->GetRect().left);
        EXPECT_GT(menu->GetRect().top, 0);
    });
}
