// The front end played headless on the sample: the first start asks for a name over the main
// menu, which then greets the new player, the options store the levels, the menu's play entry
// starts a chapter, and there the HUD's menu button brings the pause dialog, whose "Resume"
// brings the sounds back. Every dialog's globals are gone once it has closed.
#include <gtest/gtest.h>

#include <string>

#include "core/platform/event.h"
#include "core/prefs/prefs.h"
#include "core/sound/soundinstance.h"
#include "core/text/textgraphic.h"
#include "core/text/textsprite.h"
#include "core/widgets/slider.h"
#include "frontend/pausemenu.h"
#include "frontend/settings.h"
#include "ho/support/frontenddialog.h"
#include "ho/support/gamedriver.h"
#include "mainmenu/mainmenu.h"
#include "soundsystem/soundsystem.h"

using namespace frontendtest;

TEST(FrontEndPlayTest, FirstStartOptionsAndPauseThroughTheSample) {
    TGameDriver game;
    game.Configure("askprofile", "1");
    game.RunGame([](TGameDriver& g) {
        // The first start: the profile dialog, a name typed, "New", then "OK".
        ASSERT_TRUE(TurnUntilTop(g, "scripts/profiles.lua"));
        g.Turns(50);
        ASSERT_TRUE(ClickOn(g, "nameedit"));
        TypeText(g, "Ann");
        g.Turns(10);
        EXPECT_EQ("Ann", g.EvalLua("GetEditText('nameedit')"));
        ASSERT_TRUE(ClickOn(g, "new"));
        g.Turns(3);
        EXPECT_EQ("1", g.EvalLua("GetNumUsers()"));
        ASSERT_TRUE(ClickOn(g, "choose"));
        ASSERT_TRUE(TurnUntilTop(g, TGameDriver::kMainMenuLevel, 100));
        g.Turns(2);
        TMainMenu* mainMenu = Find<TMainMenu>("mainmenu");
        ASSERT_NE(nullptr, mainMenu);
        ASSERT_NE(nullptr, mainMenu->mWelcomeText->mTextGraphic);
        EXPECT_STREQ("Welcome, Ann!", mainMenu->mWelcomeText->mTextGraphic->mText.c_str());
        EXPECT_EQ(0, gSettings->GetCurrentUser());
        EXPECT_EQ("nil nil", g.EvalLua("tostring(SetPlayerChoices) .. ' ' .. tostring(Close_chooser)"));

        // Options: the effects level moved and stored with "OK".
        ASSERT_TRUE(OpenDialog(g, "scripts/options.lua"));
        g.Turns(50);
        g.RunLua("SetSliderValue('sfxlevelslider', 0.3)");
        ASSERT_TRUE(ClickOn(g, "ok"));
        ASSERT_TRUE(TurnUntilTop(g, TGameDriver::kMainMenuLevel, 100));
        g.Turns(2);
        EXPECT_EQ(300, gSettings->mPrefs->GetInt("soundlevel", -1, 0));
        EXPECT_EQ("nil nil", g.EvalLua("tostring(SaveVolumes) .. ' ' .. tostring(Close_options)"));

        // A chapter: the HUD's menu button slides the pause dialog in over it.
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(TurnUntilTop(g, "ch1"));
        g.Turns(20);
        TSoundSystem* sounds = TSoundSystem::GetInstance();
        boost::shared_ptr<TSoundInstance> probe = sounds->PlayNamedSound("probe", "found_item", true);
        ASSERT_NE(nullptr, probe);
        g.MoveMouse(48, 750);
        g.Turns(10);
        g.Click(48, 745);
        ASSERT_TRUE(TurnUntilTop(g, "scripts/pause.lua", 20));
        EXPECT_TRUE(probe->IsPaused());
        TPauseMenu* menu = Find<TPauseMenu>("pause");
        ASSERT_NE(nullptr, menu);
        EXPECT_GT(menu->GetRect().top, 0);
        g.Turns(60);
        EXPECT_EQ(0, menu->GetRect().top);
        ASSERT_TRUE(ClickOn(g, "resume"));
        ASSERT_TRUE(TurnUntilTop(g, "ch1", 100));
        g.Turns(2);
        EXPECT_FALSE(probe->IsPaused());
        sounds->KillAllPlayingSound();
        EXPECT_EQ("nil nil", g.EvalLua("tostring(CloseMe) .. ' ' .. tostring(Close_pause)"));
    });
}
