// Music changes and ducking on the driver's clock: a change from silence, changes re-aimed at
// 0.5/0.5 and 0.3/0.7, a stop in the middle of a change, and the duck cases of the effects.
#include <gtest/gtest.h>

#include "core/sound/sound.h"
#include "ho/support/soundsystemfixture.h"
#include "soundsystem/fadeandchangemusic.h"
#include "soundsystem/musicdowntask.h"

using namespace soundtest;

namespace {

// "theme" at volume 1.0 and "menu" at 0.5 in the music group.
float Theme(float level) {
    return kMusicGroupVolume * level;
}
float Menu(float level) {
    return 0.5f * kMusicGroupVolume * level;
}

TEST(MusicChangeTest, AChangeFromSilenceStartsSilentAndBecomesCurrentAfterOneSecond) {
    RunWithSounds([](TSoundSystem& system) {
        system.PlayMusic("theme");
        TFadeAndChangeMusic* change = system.GetMusicChangeTask();
        ASSERT_NE(nullptr, change);
        Tick(13);
        auto incoming = change->GetNextInstance();
        ASSERT_TRUE(incoming);
        EXPECT_FLOAT_EQ(0.0f, incoming->GetVolume());
        Tick(500);
        EXPECT_NEAR(Theme(0.5f), incoming->GetVolume(), 1e-5);
        EXPECT_TRUE(system.GetCurrentMusicName().empty());
        Tick(500);
        EXPECT_EQ(nullptr, system.GetMusicChangeTask());
        EXPECT_EQ(str("theme"), system.GetCurrentMusicName());
        EXPECT_EQ(incoming, system.GetMusicInstance());
        EXPECT_NEAR(Theme(1.0f), incoming->GetVolume(), 1e-5);
        system.StopMusic();
        EXPECT_FALSE(incoming->IsPlaying());
        EXPECT_TRUE(system.GetCurrentMusicName().empty());
    });
}

// Theme current, a change to menu run for ms, then a change to theme again.
struct TReaimCase {
    uint32_t ms;
    bool incomingKept;  // the change's incoming track becomes the outgoing one
    float outgoingLevel;
};

TEST(MusicChangeTest, AChangeAskedForDuringAChangeKeepsTheLouderTrack) {
    for (TReaimCase const& c : {TReaimCase{500, false, 0.5f}, TReaimCase{700, true, 0.7f}}) {
        SCOPED_TRACE(c.ms);
        RunWithSounds([&](TSoundSystem& system) {
            system.PlayMusic("theme");
            Tick(13);
            Tick(1000);
            auto theme = system.GetMusicInstance();
            ASSERT_TRUE(theme);
            system.PlayMusic("menu");
            TFadeAndChangeMusic* change = system.GetMusicChangeTask();
            Tick(13);
            auto menu = change->GetNextInstance();
            Tick(c.ms);
            system.PlayMusic("theme");
            EXPECT_EQ(change, system.GetMusicChangeTask());
            // The quieter of the two stops at once; the other fades out from its level.
            EXPECT_EQ(c.incomingKept, menu->IsPlaying());
            EXPECT_EQ(!c.incomingKept, theme->IsPlaying());
            auto outgoing = c.incomingKept ? menu : theme;
            EXPECT_NEAR(c.outgoingLevel, change->GetCurrentLevel(), 1e-5);
            EXPECT_FLOAT_EQ(0.0f, change->GetNextLevel());
            Tick(13);  // the newest track starts, silent
            auto newest = change->GetNextInstance();
            ASSERT_TRUE(newest);
            EXPECT_NE(newest, theme);
            Tick(300);
            float const outgoingLevel = c.outgoingLevel - 0.3f;
            EXPECT_NEAR(c.incomingKept ? Menu(outgoingLevel) : Theme(outgoingLevel), outgoing->GetVolume(),
                        1e-4);
            EXPECT_NEAR(Theme(0.3f), newest->GetVolume(), 1e-4);
            Tick(700);
            EXPECT_EQ(str("theme"), system.GetCurrentMusicName());
            EXPECT_EQ(newest, system.GetMusicInstance());
            EXPECT_FALSE(outgoing->IsPlaying());
        });
    }
}

TEST(MusicChangeTest, StopMusicDuringAChangeStopsBothTracksAndHandsNothingOver) {
    RunWithSounds([](TSoundSystem& system) {
        system.PlayMusic("menu");
        Tick(13);
        Tick(1000);
        auto menu = system.GetMusicInstance();
        system.PlayMusic("theme");
        TFadeAndChangeMusic* change = system.GetMusicChangeTask();
        Tick(13);
        auto theme = change->GetNextInstance();
        Tick(400);
        system.StopMusic();
        EXPECT_EQ(nullptr, system.GetMusicChangeTask());
        EXPECT_FALSE(menu->IsPlaying());
        EXPECT_FALSE(theme->IsPlaying());
        Tick(1000);
        Tick(1000);
        EXPECT_TRUE(system.GetCurrentMusicName().empty());
        EXPECT_FALSE(system.GetMusicInstance());
    });
}

TEST(MusicChangeTest, ADuckOfPointThreeForTwoSeconds) {
    RunWithSounds([](TSoundSystem& system) {
        AddSound("long", "sounds/chapter1.ogg", 1.0f, 0.3f, 2.0f);
        system.PlayMusic("theme");
        Tick(13);
        Tick(1000);
        auto music = system.GetMusicInstance();
        system.PlaySoundA("long", false);
        EXPECT_NEAR(Theme(0.3f), music->GetVolume(), 1e-5);
        Tick(13);
        Tick(1900);
        EXPECT_NEAR(Theme(0.3f), music->GetVolume(), 1e-5);
        // A volume restore keeps the duck.
        system.RestoreMusicVolume();
        EXPECT_NEAR(Theme(0.3f), music->GetVolume(), 1e-5);
        Tick(150);
        EXPECT_EQ(nullptr, system.GetMusicDownTask());
        EXPECT_NEAR(Theme(1.0f), music->GetVolume(), 1e-5);
    });
}

// Effects played one after another, and the duck factor after each and over time.
struct TDuckCase {
    char const* what;
    float musicDown1, duration1;
    char const* file1;  // "long" (4 s) or "chime" (0.4 s)
    bool second;
    float musicDown2, duration2;
    float factorAfterPlays;
    uint32_t ms;  // then this much time passes
    float factorThen;
    bool taskThen;
};

TEST(MusicChangeTest, DuckCases) {
    TDuckCase const cases[] = {
        // Overlapping ducks keep the lowest level for what remains of the longest time.
        {"0.5 for 3 s, then 0.2 for 1 s", 0.5f, 3.0f, "long", true, 0.2f, 1.0f, 0.2f, 2500, 0.2f, true},
        {"0.5 for 3 s, then 0.2 for 1 s, at the end", 0.5f, 3.0f, "long", true, 0.2f, 1.0f, 0.2f, 3100, 1.0f,
         false},
        {"a negative level", -0.5f, 3.0f, "long", false, 0, 0, 1.0f, 0, 1.0f, false},
        // Without attributes the task is made, holds nothing and ends on its second tick.
        {"no attributes", -1.0f, -1.0f, "chime", false, 0, 0, 1.0f, 20, 1.0f, false},
        // No level: the sound's length (0.4 s) is the level.
        {"a 0.4 s sound with md_duration 2", -1.0f, 2.0f, "chime", false, 0, 0, 0.4f, 1900, 0.4f, true},
        {"a 0.4 s sound with md_duration 2, later", -1.0f, 2.0f, "chime", false, 0, 0, 0.4f, 2100, 1.0f,
         false},
    };
    for (TDuckCase const& c : cases) {
        SCOPED_TRACE(c.what);
        RunWithSounds([&](TSoundSystem& system) {
            AddSound("first", "", 1.0f, c.musicDown1, c.duration1);
            AddSound("second", "", 1.0f, c.musicDown2, c.duration2);
            ResGroup* group = TResourceManager::GetInstance()->GetResGroup("ch1");
            group->mResources["first"] = group->mResources[c.file1];
            group->mResources["second"] = group->mResources["long"];
            system.PlayMusic("theme");
            Tick(13);
            Tick(1000);
            auto music = system.GetMusicInstance();
            ASSERT_TRUE(system.PlaySoundA("first", false));
            Tick(13);
            Tick(300);
            if (c.second) {
                ASSERT_TRUE(system.PlaySoundA("second", false));
            }
            EXPECT_NEAR(c.factorAfterPlays, system.GetMusicDuckFactor(), 1e-3);
            EXPECT_NEAR(Theme(c.factorAfterPlays), music->GetVolume(), 1e-3);
            // The time counts from the first effect's task's first tick.
            uint32_t const passed = 313;
            if (c.ms > passed) Tick(c.ms - passed);
            Tick(13);
            EXPECT_NEAR(c.factorThen, system.GetMusicDuckFactor(), 1e-3);
            EXPECT_NEAR(Theme(c.factorThen), music->GetVolume(), 1e-3);
            EXPECT_EQ(c.taskThen, system.GetMusicDownTask() != nullptr);
        });
    }
}

TEST(MusicChangeTest, ACrossFadeUnderADuckScalesBothTracks) {
    RunWithSounds([](TSoundSystem& system) {
        AddSound("long", "sounds/chapter1.ogg", 1.0f, 0.5f, 5.0f);
        system.PlayMusic("theme");
        Tick(13);
        Tick(1000);
        auto theme = system.GetMusicInstance();
        system.PlaySoundA("long", false);
        system.PlayMusic("menu");
        TFadeAndChangeMusic* change = system.GetMusicChangeTask();
        Tick(13);
        auto menu = change->GetNextInstance();
        Tick(250);
        EXPECT_NEAR(Theme(0.75f * 0.5f), theme->GetVolume(), 1e-5);
        EXPECT_NEAR(Menu(0.25f * 0.5f), menu->GetVolume(), 1e-5);
    });
}

}  // namespace
