// The game sound system on the sample content: made on first use, it reads the game's
// "sound.xml", whose files are there.
#include "soundsystem/soundsystem.h"

#include <gtest/gtest.h>

#include "core/io/file.h"
#include "ho/support/gamedriver.h"

TEST(SoundSystemTest, ReadsTheSampleSoundXml) {
    TGameDriver game;
    game.RunEngine([](TGameDriver&) {
        TSoundSystem* sounds = TSoundSystem::GetInstance();
        ASSERT_EQ(1u, sounds->mSounds.count("found_item"));
        ASSERT_EQ(1u, sounds->mMusic.count("chapter1"));
        EXPECT_EQ(str("sounds/found_item.ogg?group=1002"), sounds->mSounds.at("found_item")->mFile);
        EXPECT_EQ(str("sounds/chapter1.ogg?group=1001"), sounds->mMusic.at("chapter1")->mFile);
        EXPECT_TRUE(sounds->mMusic.at("chapter1")->mLoop);
        EXPECT_TRUE(TFile::Exists("sounds/found_item.ogg"));
        EXPECT_TRUE(TFile::Exists("sounds/chapter1.ogg"));
        TSoundSystem::Shutdown();
    });
    EXPECT_EQ(std::string::npos, game.Log().find("cannot be read"));
}
