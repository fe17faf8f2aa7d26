// The playing list of the game sound system: ids taken from 0 and reused, kills by name,
// pauses by name surviving a general resume, volume factors and the restores' groups, and
// the Lua functions of the script commander's state.
#include <gtest/gtest.h>

#include <vector>

#include "core/script/luaapi.h"
#include "ho/support/soundsystemfixture.h"

using namespace soundtest;

namespace {

std::vector<unsigned int> PlayingIds(TSoundSystem const& system) {
    std::vector<unsigned int> ids;
    for (auto const& entry : system.GetPlayingSounds()) ids.push_back(entry.first);
    return ids;
}

TEST(SoundSystemPlayTest, IdsCountFromZeroAndAreReusedOnceTheirSoundEnds) {
    RunWithSounds([](TSoundSystem& system) {
        AddSound("long", "sounds/chapter1.ogg", 1.0f);
        auto first = system.PlaySoundA("long", false);
        auto second = system.PlaySoundA("long", false);
        ASSERT_TRUE(first && second);
        EXPECT_EQ((std::vector<unsigned int>{0, 1}), PlayingIds(system));
        // The end of a sound reports through its notifier and the entry goes.
        first->Kill();
        EXPECT_EQ((std::vector<unsigned int>{1}), PlayingIds(system));
        auto third = system.PlaySoundA("long", true);
        ASSERT_TRUE(third);
        EXPECT_EQ((std::vector<unsigned int>{0, 1}), PlayingIds(system));
        EXPECT_EQ(third, system.GetPlayingSounds().at(0).mInstance);
        system.KillAllPlayingSound();
        EXPECT_TRUE(system.GetPlayingSounds().empty());
        EXPECT_FALSE(second->IsPlaying());
        EXPECT_FALSE(third->IsPlaying());
    });
}

TEST(SoundSystemPlayTest, KillByNameStopsTheFirstOfTheNameAndRemovesIt) {
    RunWithSounds([](TSoundSystem& system) {
        AddSound("long", "sounds/chapter1.ogg", 1.0f);
        auto a = system.PlayNamedSound("door", "long", false);
        auto b = system.PlayNamedSound("other", "long", false);
        auto c = system.PlayNamedSound("door", "long", false);
        system.KillPlayingSoundByName("");
        EXPECT_EQ(3u, system.GetPlayingSounds().size());
        system.KillPlayingSoundByName("door");
        EXPECT_FALSE(a->IsPlaying());
        EXPECT_TRUE(c->IsPlaying());
        EXPECT_EQ((std::vector<unsigned int>{1, 2}), PlayingIds(system));
        // The second kill finds the newer sound of the name, not a stale entry.
        system.KillPlayingSoundByName("door");
        EXPECT_FALSE(c->IsPlaying());
        EXPECT_TRUE(b->IsPlaying());
        EXPECT_EQ((std::vector<unsigned int>{1}), PlayingIds(system));
        system.KillPlayingSoundByName("door");
        EXPECT_TRUE(b->IsPlaying());
    });
}

TEST(SoundSystemPlayTest, WhatCannotBePlayedAddsNothing) {
    RunWithSounds([](TSoundSystem& system) {
        // No resource group holds it: nothing plays, nothing is listed.
        EXPECT_FALSE(system.PlaySoundA("nosuch", false));
        EXPECT_FALSE(system.PlayNamedSound("n", "nosuch", false));
        system.PlaySingleAmbient("nosuch");
        EXPECT_TRUE(system.GetPlayingSounds().empty());
        // A group's sound that "sound.xml" lacks plays at full volume, ducks nothing.
        auto unnamed = system.PlaySoundA("long2", false);
        ASSERT_TRUE(unnamed);
        EXPECT_FLOAT_EQ(kSoundGroupVolume, unnamed->GetVolume());
        EXPECT_EQ(nullptr, system.GetMusicDownTask());
        system.PlaySoundA("long2", false);
        system.KillAllPlayingSound();
        // A music track it lacks changes nothing.
        system.PlayMusic("nosuch");
        EXPECT_EQ(nullptr, system.GetMusicChangeTask());
    });
}

TEST(SoundSystemPlayTest, VolumesPausesAndRestores) {
    RunWithSounds([](TSoundSystem& system) {
        AddSound("long", "sounds/chapter1.ogg", 0.8f);
        auto named = system.PlayNamedSound("x", "long", true);
        auto plain = system.PlaySoundA("long", false);
        system.PlaySingleAmbient("long");
        auto ambient = system.GetPlayingSounds().at(2).mInstance;
        ASSERT_TRUE(named && plain && ambient);
        EXPECT_TRUE(system.GetPlayingSounds().at(2).mAmbient);
        EXPECT_FLOAT_EQ(0.8f * kSoundGroupVolume, named->GetVolume());
        EXPECT_FLOAT_EQ(0.8f * kAmbientGroupVolume, ambient->GetVolume());

        system.SetPlayingSoundVolume("x", 0.5f);
        EXPECT_FLOAT_EQ(0.8f * kSoundGroupVolume * 0.5f, named->GetVolume());
        EXPECT_FLOAT_EQ(0.8f * kSoundGroupVolume, plain->GetVolume());

        // Paused by name, it stays paused when everything resumes.
        system.PauseSound("x", true);
        system.PauseAllPlayingSound(true);
        EXPECT_TRUE(plain->IsPaused());
        system.PauseAllPlayingSound(false);
        EXPECT_TRUE(named->IsPaused());
        EXPECT_FALSE(plain->IsPaused());
        EXPECT_FALSE(ambient->IsPaused());
        // The general pass re-applies the effects group, the restore the ambience group.
        EXPECT_FLOAT_EQ(0.8f * kSoundGroupVolume, ambient->GetVolume());
        system.RestoreSoundsVolume();
        EXPECT_FLOAT_EQ(0.8f * kAmbientGroupVolume, ambient->GetVolume());
        EXPECT_FLOAT_EQ(0.8f * kSoundGroupVolume * 0.5f, named->GetVolume());

        // A record's new volume is for later plays and restores only.
        system.SetSoundVolume("long", 0.4f);
        EXPECT_FLOAT_EQ(0.8f * kSoundGroupVolume, plain->GetVolume());
        system.RestoreSoundsVolume();
        EXPECT_FLOAT_EQ(0.4f * kSoundGroupVolume, plain->GetVolume());

        // An empty name pauses every unnamed entry.
        system.PauseSound("", true);
        EXPECT_TRUE(plain->IsPaused());
        EXPECT_TRUE(ambient->IsPaused());
    });
}

TEST(SoundSystemPlayTest, TheCommanderFunctions) {
    RunWithSounds([](TSoundSystem& system) {
        AddSound("long", "sounds/chapter1.ogg", 1.0f);
        lua_State* L = luaL_newstate();
        luaL_openlibs(L);
        system.RegisterLuaFunctions(L);
        std::vector<str> const& names = system.GetLuaGlobals().GetNames();
        EXPECT_EQ(12u, names.size());
        for (str const& name : names) EXPECT_TRUE(system.GetLuaGlobals().Owns(L, name)) << name.c_str();
        lua_getglobal(L, "KillNamedSound");
        EXPECT_TRUE(lua_isnil(L, -1));
        lua_pop(L, 1);
        ASSERT_EQ(0, luaL_dostring(L,
                                   "started = PlayNamedSound('a', 'long', true)\n"
                                   "missing = PlayNamedSound('b', 'nosuch', false)\n"
                                   "SetPlayingSoundVolume('a', 0.5)\n"
                                   "PauseSound('a', 1)\n"
                                   "PlaySound('long')\n"));
        lua_getglobal(L, "started");
        EXPECT_TRUE(lua_toboolean(L, -1));
        lua_getglobal(L, "missing");
        EXPECT_TRUE(lua_isboolean(L, -1));
        EXPECT_FALSE(lua_toboolean(L, -1));
        lua_pop(L, 2);
        ASSERT_EQ(2u, system.GetPlayingSounds().size());
        TSoundSystem::sNamedSound const& entry = system.GetPlayingSounds().at(0);
        EXPECT_EQ(str("a"), entry.mName);
        EXPECT_FLOAT_EQ(0.5f, entry.mVolumeFactor);
        EXPECT_TRUE(entry.mPaused);
        lua_close(L);
    });
}

}  // namespace
