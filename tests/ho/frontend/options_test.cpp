// The options dialog from scripts/options.lua: the stored levels shown and applied, live
// changes stored only on "SaveVolumes" and taken back by "Cancel", the music gliding, the
// release tone, the switches (the full-screen one following Alt+Return), the version text, the
// old cursor choice removed, the sliders' rails, and a close that happens once.
#include "frontend/options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/resgroup.h"
#include "base/resourcemanager.h"
#include "core/platform/platform.h"
#include "core/prefs/prefs.h"
#include "core/sound/sound.h"
#include "core/sound/soundmanager.h"
#include "core/sprite/sprite.h"
#include "core/widgets/button.h"
#include "core/widgets/slider.h"
#include "core/widgets/text.h"
#include "core/window/message.h"
#include "frontend/credits.h"
#include "frontend/settings.h"
#include "ho/support/frontenddialog.h"
#include "ho/support/gamedriver.h"

using namespace frontendtest;

namespace {

// The main menu's group, where the dialog finds its picture and release tone.
void LoadMenuGroup() {
    ResGroup* group = TResourceManager::GetInstance()->GetResGroup("mainmenu");
    ASSERT_NE(nullptr, group);
    group->mAssets.mAutoLoad = true;
    group->mLoaded = true;
}

// A profile "Ann" with the given stored levels, current.
void MakeProfile(TGameDriver& g, int sound, int music, int ambience) {
    g.RunLua("CreateNewUser('Ann'); SetCurrentUser(0)");
    TPrefs* prefs = gSettings->mPrefs.get();
    prefs->SetInt("soundlevel", sound, 0, true);
    prefs->SetInt("musiclevel", music, 0, true);
    prefs->SetInt("ambientlevel", ambience, 0, true);
}

float TypeVolume(int type) {
    return TPlatform::GetInstance()->GetSoundManager()->GetVolume(type);
}

}  // namespace

TEST(OptionsTest, ShowsTheStoredLevelsAndStoresChangesOnlyOnSave) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        LoadMenuGroup();
        MakeProfile(g, 400, 200, 300);
        float const interfaceBefore = TypeVolume(TSettings::kInterfaceSounds);
        ASSERT_TRUE(OpenDialog(g, "scripts/options.lua"));
        TOptions* options = Find<TOptions>("options");
        ASSERT_NE(nullptr, options);
        TSlider* sfx = Find<TSlider>("sfxlevelslider");
        TSlider* ambience = Find<TSlider>("ambientlevelslider");
        ASSERT_NE(nullptr, sfx);
        ASSERT_NE(nullptr, ambience);
        EXPECT_FLOAT_EQ(0.4f, sfx->GetValue());
        EXPECT_FLOAT_EQ(0.2f, options->mMusicVolume);
        EXPECT_FLOAT_EQ(0.3f, ambience->GetValue());
        EXPECT_FLOAT_EQ(0.3f, TypeVolume(TSettings::kAmbience));
        EXPECT_NE(nullptr, options->mBackground->mTexture);
        EXPECT_NE(nullptr, options->mCheckSound);

        sfx->SetValue(0.9f, false);
        EXPECT_FLOAT_EQ(0.9f, TypeVolume(TSettings::kGameSounds));
        EXPECT_FLOAT_EQ(0.9f, TypeVolume(TSettings::kUngroupedSounds));
        EXPECT_FLOAT_EQ(interfaceBefore, TypeVolume(TSettings::kInterfaceSounds));
        ambience->SetValue(0.6f, false);
        EXPECT_FLOAT_EQ(0.6f, TypeVolume(TSettings::kAmbience));
        TPrefs* prefs = gSettings->mPrefs.get();
        EXPECT_EQ(400, prefs->GetInt("soundlevel", -1, 0));
        EXPECT_EQ(300, prefs->GetInt("ambientlevel", -1, 0));

        sfx->SetValue(0.7499f, false);
        g.RunLua("SaveVolumes()");
        EXPECT_EQ(749, prefs->GetInt("soundlevel", -1, 0));
        EXPECT_EQ(200, prefs->GetInt("musiclevel", -1, 0));
        EXPECT_EQ(600, prefs->GetInt("ambientlevel", -1, 0));
        EXPECT_TRUE(TSettings::CheckPrefsDatCrc());
    });
}

// "Cancel" after the three sliders moved: the sliders, the live volumes and the stored levels
// are as the dialog found them.
TEST(OptionsTest, CancelPutsTheThreeSlidersAndTheLiveVolumesBack) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        MakeProfile(g, 400, 200, 300);
        ASSERT_TRUE(OpenDialog(g, "scripts/options.lua"));
        g.Turns(50);
        char const* const sliders[] = {"sfxlevelslider", "musiclevelslider", "ambientlevelslider"};
        for (char const* name : sliders) Find<TSlider>(name)->SetValue(0.9f, false);
        g.Turns(100);  // the music has glided to its slider
        ASSERT_FLOAT_EQ(0.9f, TypeVolume(TSettings::kMusic));
        ASSERT_FLOAT_EQ(0.9f, TypeVolume(TSettings::kAmbience));

        ASSERT_TRUE(ClickOn(g, "cancel"));
        g.Turns(4);
        EXPECT_FLOAT_EQ(0.4f, Find<TSlider>("sfxlevelslider")->GetValue());
        EXPECT_FLOAT_EQ(0.2f, Find<TSlider>("musiclevelslider")->GetValue());
        EXPECT_FLOAT_EQ(0.3f, Find<TSlider>("ambientlevelslider")->GetValue());
        ASSERT_TRUE(TurnUntilTop(g, TGameDriver::kMainMenuLevel, 100));
        EXPECT_FLOAT_EQ(0.4f, TypeVolume(TSettings::kGameSounds));
        EXPECT_FLOAT_EQ(0.4f, TypeVolume(TSettings::kUngroupedSounds));
        EXPECT_FLOAT_EQ(0.2f, TypeVolume(TSettings::kMusic));
        EXPECT_FLOAT_EQ(0.3f, TypeVolume(TSettings::kAmbience));
        TPrefs* prefs = gSettings->mPrefs.get();
        EXPECT_EQ(400, prefs->GetInt("soundlevel", -1, 0));
        EXPECT_EQ(200, prefs->GetInt("musiclevel", -1, 0));
        EXPECT_EQ(300, prefs->GetInt("ambientlevel", -1, 0));
    });
}

// A volume slider draws a thin rail across the dialog, as thick as its thumb at most, not a
// pillar of rail running down the dialog.
TEST(OptionsTest, TheSlidersAreDrawnAsRails) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(OpenDialog(g, "scripts/options.lua"));
        g.Turns(60);  // faded in
        TSlider* sfx = Find<TSlider>("sfxlevelslider");
        ASSERT_NE(nullptr, sfx);
        sfx->SetValue(1.0f, true);  // the thumb at the right end, off the probes
        TRect rect;
        sfx->GetWindowRect(&rect);
        EXPECT_EQ(28, rect.bottom - rect.top);  // the thumb's height
        g.DrawFrame();
        auto channel = [](uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); };
        auto near = [&](uint32_t a, uint32_t b) {
            for (int shift : {0, 8, 16})
                if (std::abs(channel(a, shift) - channel(b, shift)) > 12) return false;
            return true;
        };
        int const x = rect.left + 60;
        int const middle = (rect.top + rect.bottom) / 2;
        uint32_t const rail = g.Pixel(x, middle);
        EXPECT_TRUE(near(rail, 0x140E0A)) << std::hex << rail;  // the rail's dark groove
        // Below the slider, between the levels, the dialog's body shows as it does left of it.
        uint32_t const below = g.Pixel(x, rect.bottom + 8);
        EXPECT_FALSE(near(below, rail)) << std::hex << below;
        EXPECT_TRUE(near(below, g.Pixel(rect.left - 20, rect.bottom + 8))) << std::hex << below;
    });
}

// Alt+Return while the dialog is open: its "Full screen" switch shows the mode now in force,
// both ways.
TEST(OptionsTest, TheFullScreenSwitchFollowsAltReturn) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(OpenDialog(g, "scripts/options.lua"));
        g.Turns(2);
        TButton* fullscreen = Find<TButton>("fullscreen");
        ASSERT_NE(nullptr, fullscreen);
        for (int i = 0; i < 2; ++i) {
            bool const before = TSettings::IsFullScreen();
            ASSERT_EQ(before, fullscreen->IsOn());
            g.ToggleDisplay();
            g.Turns(2);
            EXPECT_NE(before, TSettings::IsFullScreen());
            EXPECT_EQ(TSettings::IsFullScreen(), fullscreen->IsOn());
        }
    });
}

TEST(OptionsTest, TheMusicGlidesToItsSliderAtOnePerSecond) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        MakeProfile(g, 750, 200, 750);
        ASSERT_TRUE(OpenDialog(g, "scripts/options.lua"));
        TOptions* options = Find<TOptions>("options");
        TSlider* music = Find<TSlider>("musiclevelslider");
        ASSERT_NE(nullptr, options);
        ASSERT_NE(nullptr, music);
        g.RunTopModalTasks(13);
        music->SetValue(0.8f, false);
        EXPECT_TRUE(options->mMusicGliding);
        for (int i = 0; i < 23; ++i) g.RunTopModalTasks(13);
        EXPECT_NEAR(0.499f, options->mMusicVolume, 1e-4);
        EXPECT_NEAR(0.499f, TypeVolume(TSettings::kMusic), 1e-4);
        for (int i = 0; i < 21; ++i) g.RunTopModalTasks(13);
        EXPECT_TRUE(options->mMusicGliding);  // 0.572 s
        for (int i = 0; i < 3; ++i) g.RunTopModalTasks(13);
        EXPECT_FALSE(options->mMusicGliding);  // 0.611 s
        EXPECT_FLOAT_EQ(0.8f, options->mMusicVolume);
        EXPECT_FLOAT_EQ(0.8f, TypeVolume(TSettings::kMusic));
    });
}

// The release tone plays at the slider's level, unless the profile is muted.
TEST(OptionsTest, AReleasedSliderPlaysTheCheckToneUnlessMuted) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        LoadMenuGroup();
        MakeProfile(g, 500, 500, 500);
        ASSERT_TRUE(OpenDialog(g, "scripts/options.lua"));
        TOptions* options = Find<TOptions>("options");
        ASSERT_NE(nullptr, options);
        ASSERT_NE(nullptr, options->mCheckSound);
        TButton* mute = Find<TButton>("muteall");
        ASSERT_NE(nullptr, mute);
        EXPECT_FALSE(mute->IsOn());

        TMessage release(TMessage::kSliderMouseUp, "musiclevelslider", nullptr);
        EXPECT_TRUE(options->OnMessage(&release));
        EXPECT_EQ(1, options->mCheckSound->GetInstanceCount());
        options->mCheckSound->Kill();

        g.RunLua("ToggleSoundMute()");
        EXPECT_TRUE(options->OnMessage(&release));
        EXPECT_EQ(0, options->mCheckSound->GetInstanceCount());
        TMessage other(TMessage::kSliderMouseUp, "elsewhere", nullptr);
        EXPECT_FALSE(options->OnMessage(&other));
    });
}

TEST(OptionsTest, ShowsTheSwitchesAndVersionAndDropsTheOldCursorChoice) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        MakeProfile(g, 750, 750, 750);
        g.RunLua("ToggleSoundMute(); ToggleSystemCursor()");
        // A dialog that still carries the old cursor choice.
        ASSERT_TRUE(TurnUntilTop(g, TGameDriver::kMainMenuLevel));
        g.RunLua(R"(
            PushModal("oldoptions")
            MakeDialog({ Window({ name = "level", w = 480, h = 400,
                Options({ name = "options", w = 480, h = 400,
                    Button({ name = "muteall", type = kToggle, graphics = { "ui/check_off.png", "ui/check_on.png" } }),
                    Button({ name = "systemcursor", type = kToggle, graphics = { "ui/check_off.png", "ui/check_on.png" } }),
                    Button({ name = "customcursor", type = kToggle, graphics = { "ui/check_off.png", "ui/check_on.png" } }),
                    Window({ name = "box", Text({ name = "cutsomspritetext", w = 100, h = 20, label = "#old" }) }),
                    Text({ name = "versiontext", w = 200, h = 20, label = "" }),
                }) }) }))");
        TOptions* options = Find<TOptions>("options");
        ASSERT_NE(nullptr, options);
        EXPECT_EQ(nullptr, options->GetChildWindow("customcursor", -1));
        EXPECT_EQ(nullptr, options->GetChildWindow("cutsomspritetext", -1));
        EXPECT_NE(nullptr, options->GetChildWindow("box", -1));
        EXPECT_TRUE(Find<TButton>("muteall")->IsOn());
        EXPECT_TRUE(Find<TButton>("systemcursor")->IsOn());
        // The program's one version, the one "velmora --version" prints.
        EXPECT_EQ(str("Version ") + TPlatform::GetInstance()->GetVersion(),
                  Find<TText>("versiontext")->GetText());
    });
}

TEST(OptionsTest, CloseMeTwiceClosesOnceAndTheGlobalsGoWithTheDialog) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(OpenDialog(g, "scripts/options.lua"));
        TOptions* options = Find<TOptions>("options");
        ASSERT_NE(nullptr, options);
        CountCloses(g);
        g.RunTopModalTasks(400);
        g.RunTopModalTasks(13);
        EXPECT_FLOAT_EQ(1.0f, options->mAlpha);
        g.RunLua("CloseMe(); CloseMe()");
        g.RunTopModalTasks(200);
        EXPECT_FLOAT_EQ(0.5f, options->mAlpha);
        g.RunTopModalTasks(200);
        g.RunTopModalTasks(13);
        EXPECT_EQ("1", g.EvalLua("closes"));
        g.RunLua("CloseMe()");
        g.RunTopModalTasks(13);
        EXPECT_EQ("1", g.EvalLua("closes"));
        ASSERT_TRUE(TurnUntilTop(g, TGameDriver::kMainMenuLevel, 5));
        g.Turns(2);  // the dialog's windows go at the start of the next event
        EXPECT_EQ(
            "nil nil nil nil nil nil",
            g.EvalLua("tostring(CloseMe) .. ' ' .. tostring(SaveVolumes) .. ' ' .. tostring(RestoreVolumes) "
                      ".. ' ' .. tostring(ChangeOptionsAlpha) .. ' ' .. tostring(ToggleFullScreen) .. ' ' .. "
                      "tostring(Close_options)"));
    });
}

// The options' "Credits" through the main menu: the options close first (their globals go),
// then the credits take the display with a "CloseMe" of their own, and a press closes them
// back onto the menu.
TEST(OptionsPlayTest, CreditsCloseTheOptionsAndShowTheCreditsOverTheMenu) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.TurnUntilMainMenu());
        g.Click(750, 690);  // the menu's options entry
        ASSERT_TRUE(TurnUntilTop(g, "scripts/options.lua", 20));
        g.Turns(50);
        TWindow* credits = Find<TWindow>("credits");
        ASSERT_NE(nullptr, credits);
        TRect rect;
        credits->GetWindowRect(&rect);
        g.Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        ASSERT_TRUE(TurnUntilTop(g, "scripts/credits.lua", 100));
        g.Turns(2);
        EXPECT_EQ("nil nil", g.EvalLua("tostring(SaveVolumes) .. ' ' .. tostring(Close_options)"));
        EXPECT_EQ("function function", g.EvalLua("type(CloseMe) .. ' ' .. type(ChangeCreditsAlpha)"));
        // Their pictures come with the menu's group.
        TCredits* shown = Find<TCredits>("credits");
        ASSERT_NE(nullptr, shown);
        EXPECT_TRUE(shown->mBackground->mTexture);

        g.Turns(50);
        g.Click(512, 384);
        ASSERT_TRUE(TurnUntilTop(g, TGameDriver::kMainMenuLevel, 200));
        g.Turns(2);
        EXPECT_EQ("nil nil", g.EvalLua("tostring(CloseMe) .. ' ' .. tostring(ChangeCreditsAlpha)"));
    });
}
