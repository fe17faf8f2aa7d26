// The settings over a private user folder: profiles, volumes, mute and cursor switches, game
// modes, scores and medals, the display mode (with a switch that can be made to fail), and
// the way back to the main menu.
#include "frontend/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "base/playerprefs.h"
#include "core/gamestate/gamestate.h"
#include "core/hiscore/hiscores.h"
#include "core/io/file.h"
#include "core/platform/platform.h"
#include "core/prefs/fillingdisk.h"
#include "core/prefs/prefs.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "ho/support/gamedriver.h"
#include "ho/support/recordingsoundmanager.h"

namespace {

using TCall = TRecordingSoundManager::TCall;
int const kMaster = TRecordingSoundManager::kMaster;

class SettingsTest : public ::testing::Test {
protected:
    using TBody = std::function<void(TSettings&, TRecordingSoundManager&)>;

    // The engine with a 1024 x 768 window and a recording sound manager; the settings made
    // over the driver's user folder (prepared by the optional `before`), then body.
    void WithSettings(TBody const& body, std::function<void(TPrefs&)> const& before = nullptr) {
        mGame.RunEngine([&](TGameDriver& game) {
            auto* sound = new TRecordingSoundManager;
            game.Platform()->SetSoundManager(sound);
            ASSERT_NO_FATAL_FAILURE(game.OpenDisplay());
            if (before) {
                TPrefs prefs(true);
                before(prefs);
            }
            TSettings* settings = TSettings::CreateSettings();
            ASSERT_EQ(settings, TSettings::GetInstance());
            body(*settings, *sound);
            TSettings::DeleteSettings();
            EXPECT_EQ(nullptr, gSettings);
        });
    }

    static std::vector<std::string> Names(TSettings& settings) {
        std::vector<std::string> names;
        for (int i = 0; i < settings.GetNumUsers(); ++i) names.push_back(settings.GetUserName(i).c_str());
        return names;
    }
    // The calls a profile's levels and switch make, in order.
    static std::vector<TCall> Applied(float sounds, float music, float ambience, float master) {
        return {{TSettings::kInterfaceSounds, sounds},
                {TSettings::kUngroupedSounds, sounds},
                {TSettings::kGameSounds, sounds},
                {TSettings::kAmbience, ambience},
                {TSettings::kMusic, music},
                {kMaster, master}};
    }
    static void ExpectCalls(std::vector<TCall> const& expected, std::vector<TCall> const& actual,
                            char const* what) {
        ASSERT_EQ(expected.size(), actual.size()) << what;
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(expected[i].type, actual[i].type) << what << ", call " << i;
            EXPECT_FLOAT_EQ(expected[i].volume, actual[i].volume) << what << ", call " << i;
        }
    }
    std::string LogSince(size_t mark) const { return mGame.Log().substr(mark); }

    TGameDriver mGame;
};

// First run without "user:prefs.dat": no profiles, nobody chosen, the display goes full
// screen, the global slot's default levels are applied.
TEST_F(SettingsTest, FirstRunStartsWithoutProfilesFullScreenAndDefaultLevels) {
    WithSettings([&](TSettings& settings, TRecordingSoundManager& sound) {
        EXPECT_FALSE(__bPrefsDatCorrupted);
        EXPECT_EQ(0, settings.GetNumUsers());
        EXPECT_EQ(-1, settings.GetCurrentUser());
        EXPECT_EQ(-1, settings.mPrefs->GetInt("curuser", 99, -1));  // stored, not only defaulted
        EXPECT_TRUE(sound.mCalls.empty());                          // no profile: nothing applied yet
        EXPECT_EQ(0, settings.GetCurrentGameMode());

        settings.InitGameToSettings();
        EXPECT_TRUE(TSettings::IsFullScreen());
        EXPECT_EQ(1, settings.mPrefs->GetInt("previus_fullscreen", -5, -1));
        ExpectCalls(Applied(0.75f, 0.75f, 0.75f, 1.0f), sound.mCalls, "first run");
    });
    // The record was written and matches the file.
    EXPECT_TRUE(TSettings::CheckPrefsDatCrc());
}

TEST_F(SettingsTest, ProfilesAreCreatedChosenRenamedAndDeleted) {
    auto globalLevels = [](TPrefs& prefs) {
        prefs.SetInt("soundlevel", 300, -1, true);
        prefs.SetInt("musiclevel", 400, -1, true);
        prefs.SetInt("soundoff", 0, -1, true);
    };
    WithSettings(
        [&](TSettings& settings, TRecordingSoundManager& sound) {
            // The first profile copies the global slot's levels (750 where none is stored).
            settings.CreateNewUser("Ann");
            EXPECT_EQ(1, settings.GetNumUsers());
            EXPECT_EQ(0, settings.GetCurrentUser());
            EXPECT_EQ(str("Ann"), settings.GetCurrentUserName());
            TPrefs& prefs = *settings.mPrefs;
            EXPECT_EQ(300, prefs.GetInt("soundlevel", 0, 0));
            EXPECT_EQ(400, prefs.GetInt("musiclevel", 0, 0));
            EXPECT_EQ(750, prefs.GetInt("ambientlevel", 0, 0));
            EXPECT_EQ(0, prefs.GetInt("soundoff", 9, 0));
            EXPECT_EQ(str("no"), prefs.GetStr("isgamefinished", "", 0));
            EXPECT_EQ(str("no"), prefs.GetStr("punished", "", 0));
            ExpectCalls(Applied(0.3f, 0.4f, 0.75f, 1.0f), sound.mCalls, "Ann chosen");

            // Later profiles copy the current one's levels.
            prefs.SetInt("ambientlevel", 100, 0, true);
            settings.CreateNewUser("Bob");
            EXPECT_EQ(100, prefs.GetInt("ambientlevel", 0, 1));
            settings.CreateNewUser("Cid");
            EXPECT_EQ((std::vector<std::string>{"Ann", "Bob", "Cid"}), Names(settings));
            EXPECT_EQ(2, settings.GetCurrentUser());

            // Names are compared byte for byte.
            EXPECT_TRUE(settings.IsNameInUse("Bob"));
            EXPECT_FALSE(settings.IsNameInUse("bob"));
            EXPECT_FALSE(settings.IsNameInUse("Bob "));
            EXPECT_FALSE(settings.IsNameInUse(""));

            settings.SetCurrentUser(1);
            settings.ChangeCurrentUserName("Bea");
            EXPECT_EQ((std::vector<std::string>{"Ann", "Bea", "Cid"}), Names(settings));

            // Deleting profile 0 of three makes the new last profile (index 1) current.
            settings.DeleteUser(0);
            EXPECT_EQ((std::vector<std::string>{"Bea", "Cid"}), Names(settings));
            EXPECT_EQ(1, settings.GetCurrentUser());
            // Deleting a later profile makes the one before it current.
            settings.DeleteUser(1);
            EXPECT_EQ(0, settings.GetCurrentUser());
            // Deleting the only profile leaves nobody chosen and applies no sound settings.
            sound.mCalls.clear();
            settings.DeleteUser(0);
            EXPECT_EQ(0, settings.GetNumUsers());
            EXPECT_EQ(-1, prefs.GetInt("curuser", 99, -1));
            EXPECT_TRUE(sound.mCalls.empty());
        },
        globalLevels);
    EXPECT_TRUE(TSettings::CheckPrefsDatCrc());
}

// Indices outside the profiles change nothing and each says so in the log.
TEST_F(SettingsTest, RefusedIndicesChangeNothing) {
    WithSettings([&](TSettings& settings, TRecordingSoundManager& sound) {
        TPrefs& prefs = *settings.mPrefs;
        // No profile chosen: a rename does not write "name" into the global slot.
        size_t mark = mGame.Log().size();
        settings.ChangeCurrentUserName("Nobody");
        EXPECT_EQ(str("missing"), prefs.GetStr("name", "missing", -1));
        EXPECT_EQ(0, settings.GetNumUsers());
        EXPECT_NE(std::string::npos, LogSince(mark).find("no profile is chosen"));

        settings.CreateNewUser("Ann");
        settings.CreateNewUser("Bob");
        settings.SetCurrentUser(0);
        sound.mCalls.clear();
        struct Case {
            char const* what;
            std::function<void()> call;
            char const* logged;
        };
        Case const cases[] = {
            {"SetCurrentUser(-2)", [&] { settings.SetCurrentUser(-2); }, "there is no profile -2"},
            {"SetCurrentUser(2)", [&] { settings.SetCurrentUser(2); }, "there is no profile 2"},
            {"DeleteUser(-1)", [&] { settings.DeleteUser(-1); }, "no profile -1 to delete"},
            {"DeleteUser(2)", [&] { settings.DeleteUser(2); }, "no profile 2 to delete"},
        };
        for (Case const& c : cases) {
            mark = mGame.Log().size();
            c.call();
            EXPECT_EQ((std::vector<std::string>{"Ann", "Bob"}), Names(settings)) << c.what;
            EXPECT_EQ(0, prefs.GetInt("curuser", 99, -1)) << c.what;
            EXPECT_TRUE(sound.mCalls.empty()) << c.what;
            EXPECT_NE(std::string::npos, LogSince(mark).find(c.logged)) << c.what;
        }

        // -1 is the state without a profile, and a valid choice.
        settings.SetCurrentUser(-1);
        EXPECT_EQ(-1, settings.GetCurrentUser());

        // Medal queries outside the earned medals.
        mark = mGame.Log().size();
        EXPECT_EQ(0, settings.GetMedalType(0));
        EXPECT_NE(std::string::npos, LogSince(mark).find("no earned medal 0"));
        EXPECT_EQ(str(""), settings.GetMedalName(-1));
        EXPECT_EQ(str(""), settings.GetMedalGameMode(3));
        EXPECT_EQ(str(""), settings.GetMedalGameData(0));
    });
}

TEST_F(SettingsTest, SoundOffForcesSilenceAndTogglesBack) {
    auto mutedProfile = [](TPrefs& prefs) {
        prefs.SetStr("name", "Ann", 0, true);
        prefs.SetInt("soundlevel", 900, 0, true);
        prefs.SetInt("musiclevel", 1000, 0, true);
        prefs.SetInt("ambientlevel", 200, 0, true);
        prefs.SetInt("soundoff", 1, 0, true);
        prefs.SetInt("curuser", 0, -1, true);
    };
    WithSettings(
        [&](TSettings& settings, TRecordingSoundManager& sound) {
            // The stored profile was chosen at construction: levels applied, master silent.
            ExpectCalls(Applied(0.9f, 1.0f, 0.2f, 0.0f), sound.mCalls, "muted profile");
            EXPECT_FLOAT_EQ(0.0f, sound.GetVolume(-1));

            TGameState* state = TGameState::GetInstance();
            settings.ToggleSoundMute();
            EXPECT_EQ(0, settings.mPrefs->GetInt("soundoff", 9, 0));
            EXPECT_EQ(str("0"), state->GetState(TGameState::kMute));
            EXPECT_FLOAT_EQ(1.0f, sound.GetVolume(-1));
            EXPECT_FLOAT_EQ(0.2f, sound.GetVolume(TSettings::kAmbience));
            settings.ToggleSoundMute();
            EXPECT_EQ(1, settings.mPrefs->GetInt("soundoff", 9, 0));
            EXPECT_EQ(str("1"), state->GetState(TGameState::kMute));
            EXPECT_FLOAT_EQ(0.0f, sound.GetVolume(-1));

            // Any stored number flips as (value + 1) modulo 2.
            settings.mPrefs->SetInt("soundoff", -3, 0, true);
            settings.ToggleSoundMute();
            EXPECT_EQ(0, settings.mPrefs->GetInt("soundoff", 9, 0));

            settings.ToggleSystemCursor();
            EXPECT_EQ(1, settings.mPrefs->GetInt("systemcursor", 9, 0));
            settings.ToggleSystemCursor();
            EXPECT_EQ(0, settings.mPrefs->GetInt("systemcursor", 9, 0));
        },
        mutedProfile);
    EXPECT_TRUE(TSettings::CheckPrefsDatCrc());
}

TEST_F(SettingsTest, GameModesScoresAndMedals) {
    WithSettings([&](TSettings& settings, TRecordingSoundManager&) {
        settings.CreateNewUser("Ann");
        TQzHiscores& scores = *settings.GetHiscores();

        // Game mode 0: the score is kept with the flag true (only the player's best stays).
        settings.LogHighScore(5000, true, false);
        settings.LogHighScore(3000, false, false);
        TQzHiscoreTable const* first = scores.GetTable("velmora_gamemode1");
        ASSERT_NE(nullptr, first);
        ASSERT_EQ(1, first->GetRowCount());
        EXPECT_EQ(5000, first->mRows[0].mScore);
        EXPECT_EQ(str("Ann"), first->mRows[0].mName);
        EXPECT_EQ(str("3000"), TGameState::GetInstance()->GetState("LastGameHiScore"));
        ASSERT_EQ(1, settings.NumEarnedMedals());
        EXPECT_EQ(1, settings.NumMedalsToSubmit());
        EXPECT_EQ(str("velmora_medal1"), settings.GetMedalName(0));
        EXPECT_EQ(0, settings.GetMedalType(0));
        EXPECT_EQ(str("velmora_gamemode1"), settings.GetMedalGameMode(0));
        EXPECT_EQ(str("12345"), settings.GetMedalGameData(0));

        // Modes 2 and -1 are ignored; mode 1 keeps every score.
        settings.SetCurrentGameMode(1);
        settings.SetCurrentGameMode(2);
        settings.SetCurrentGameMode(-1);
        EXPECT_EQ(1, settings.GetCurrentGameMode());
        settings.LogHighScore(700, false, true);
        settings.LogHighScore(600, false, false);
        TQzHiscoreTable const* second = scores.GetTable("velmora_gamemode2");
        ASSERT_NE(nullptr, second);
        EXPECT_EQ(2, second->GetRowCount());
        ASSERT_EQ(2, settings.NumEarnedMedals());
        EXPECT_EQ(str("velmora_medal2"), settings.GetMedalName(1));
        EXPECT_EQ(1, settings.GetMedalType(1));
        EXPECT_EQ(str("velmora_gamemode2"), settings.GetMedalGameMode(1));

        struct Name {
            int index;
            char const* mode;
            char const* medal;
        };
        for (Name const& n : {Name{-1, "", ""}, Name{0, "velmora_gamemode1", "velmora_medal1"},
                              Name{1, "velmora_gamemode2", "velmora_medal2"}, Name{2, "", ""}}) {
            EXPECT_EQ(str(n.mode), settings.GetQZGameModeName(n.index)) << n.index;
            EXPECT_EQ(str(n.medal), settings.GetQZMedalName(n.index)) << n.index;
        }
    });
}

// Control-Tab and the Options dialog ask for a switch; the platform's own toggle is judged
// afterwards. Each from a window and from full screen, with the switch going through and refused.
TEST_F(SettingsTest, DisplaySwitchesAreStoredOnlyWhenTheyHappen) {
    struct Case {
        bool startFull;
        bool refused;
        bool askedBySettings;  // ToggleFullScreen, else the platform switched and CheckAfterFullScreen
        int result;
        bool fullAfter;
        int storedAfter;  // "fullscreen" and "previus_fullscreen"
    };
    Case const cases[] = {
        {false, false, true, TSettings::kSwitchDone, true, 1},
        {false, true, true, TSettings::kFullScreenFailed, false, 0},
        {true, false, true, TSettings::kSwitchDone, false, 0},
        {true, true, true, TSettings::kWindowFailed, true, 1},
        {false, false, false, TSettings::kSwitchDone, true, 1},
        {false, true, false, TSettings::kFullScreenFailed, false, 0},
        {true, false, false, TSettings::kSwitchDone, false, 0},
        {true, true, false, TSettings::kWindowFailed, true, 1},
    };
    WithSettings([&](TSettings& settings, TRecordingSoundManager&) {
        TPrefs& prefs = *settings.mPrefs;
        for (Case const& c : cases) {
            std::string const what = std::string(c.startFull ? "from full screen" : "from a window") +
                                     (c.refused ? ", refused" : "") +
                                     (c.askedBySettings ? ", ToggleFullScreen" : ", CheckAfterFullScreen");
            prefs.SetInt("fullscreen", c.startFull ? 1 : 0, -1, true);
            settings.InitGameToSettings();
            ASSERT_EQ(c.startFull, TSettings::IsFullScreen()) << what;
            ASSERT_EQ(c.startFull ? 1 : 0, prefs.GetInt("previus_fullscreen", -1, -1)) << what;

            if (c.refused) mGame.FailNextDisplaySwitch();
            int result = -1;
            if (c.askedBySettings) {
                result = settings.ToggleFullScreen();
            } else {
                mGame.Platform()->SetFullscreen(!c.startFull);
                result = settings.CheckAfterFullScreen();
            }
            EXPECT_EQ(c.result, result) << what;
            EXPECT_EQ(c.fullAfter, TSettings::IsFullScreen()) << what;
            EXPECT_EQ(c.storedAfter, prefs.GetInt("fullscreen", -1, -1)) << what;
            EXPECT_EQ(c.storedAfter, prefs.GetInt("previus_fullscreen", -1, -1)) << what;
            EXPECT_TRUE(TSettings::CheckPrefsDatCrc()) << what;
        }

        // Full screen refused at start-up: the next switch is judged from the window.
        prefs.SetInt("fullscreen", 0, -1, true);
        settings.InitGameToSettings();
        prefs.SetInt("fullscreen", 1, -1, true);
        mGame.FailNextDisplaySwitch();
        settings.InitGameToSettings();
        EXPECT_FALSE(TSettings::IsFullScreen());
        EXPECT_EQ(0, prefs.GetInt("previus_fullscreen", -1, -1));
        mGame.Platform()->SetFullscreen(true);
        EXPECT_EQ(TSettings::kSwitchDone, settings.CheckAfterFullScreen());
        EXPECT_EQ(1, prefs.GetInt("fullscreen", -1, -1));
    });
}

TEST_F(SettingsTest, QuitToMainMenuClosesEveryModalAboveTheScreen) {
    WithSettings([&](TSettings& settings, TRecordingSoundManager&) {
        TWindowManager* windows = TWindowManager::GetInstance();
        ASSERT_NE(nullptr, windows->GetScreen());
        windows->PushModal(new TModalWindow());
        windows->PushModal(new TModalWindow());
        ASSERT_EQ(3u, windows->GetModalStack().size());
        settings.QuitToMainMenu();
        EXPECT_EQ(static_cast<TModalWindow*>(windows->GetScreen()), windows->GetTopModalWindow());
        settings.QuitToMainMenu();  // nothing above the screen: nothing happens
        EXPECT_EQ(static_cast<TModalWindow*>(windows->GetScreen()), windows->GetTopModalWindow());
    });
}

// Creating the settings again replaces the instance; the Lua functions and the player's
// preferences the folders below reach follow the new one and are gone with the last.
TEST_F(SettingsTest, RecreatedSettingsRebindTheirLuaFunctions) {
    mGame.RunEngine([&](TGameDriver& game) {
        game.Platform()->SetSoundManager(new TRecordingSoundManager);
        TSettings::CreateSettings();
        game.RunLua("CreateNewUser('Ann')");
        TSettings* second = TSettings::CreateSettings();
        EXPECT_EQ(second, gSettings);
        EXPECT_EQ(static_cast<TPlayerPrefs*>(second), TPlayerPrefs::Find());
        EXPECT_EQ("1", game.EvalLua("GetNumUsers()"));
        TSettings::DeleteSettings();
        EXPECT_EQ("nil", game.EvalLua("GetNumUsers"));
        EXPECT_EQ(nullptr, TPlayerPrefs::Find());
    });
}

}  // namespace

// A save the disk refuses part-way (it fills in the file's second block) leaves the preferences
// byte for byte as they were, with one log line; the next start has the profile and its chapter
// save, and no warning.
TEST_F(SettingsTest, ASaveTheDiskRefusesKeepsTheProfileAndItsSaveForTheNextStart) {
    std::string save = "<chapter name=\"ch1\">";
    for (int i = 0; i < 200; ++i) save += "<state name=\"s" + std::to_string(i) + "\" value=\"found\"/>";
    save += "</chapter>";
    WithSettings([&](TSettings& settings, TRecordingSoundManager&) {
        settings.CreateNewUser("Ann");
        settings.mPrefs->SetStr("ch1.save", save.c_str(), 0, true);
        std::vector<unsigned char> before;
        ASSERT_TRUE(TFile::ReadBytes("user:prefs.dat", &before));
        ASSERT_GT(before.size(), TSafeSave::kBlockSize);

        TFillingDisk::Use({static_cast<long>(TSafeSave::kBlockSize), ENOSPC});
        size_t const mark = mGame.Log().size();
        settings.ChangeCurrentUserName("Bob");
        TSafeSave::SetWriteFunc(nullptr);
        std::string const log = LogSince(mark);
        EXPECT_EQ(1, std::count(log.begin(), log.end(), '\n')) << log;
        EXPECT_NE(std::string::npos,
                  log.find("prefs.dat failed (No space left on device); the previous file is kept"))
            << log;
        std::vector<unsigned char> after;
        ASSERT_TRUE(TFile::ReadBytes("user:prefs.dat", &after));
        EXPECT_EQ(before, after);
    });
    WithSettings([&](TSettings& settings, TRecordingSoundManager&) {
        EXPECT_FALSE(__bPrefsDatCorrupted);
        EXPECT_EQ(std::vector<std::string>{"Ann"}, Names(settings));
        EXPECT_EQ(0, settings.GetCurrentUser());
        EXPECT_EQ(save, std::string(settings.mPrefs->GetStr("ch1.save", "", 0).c_str()));
    });
}
