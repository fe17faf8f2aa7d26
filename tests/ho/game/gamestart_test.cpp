// The game started through its own start-up on a private data folder: the settings it makes,
// what a second start finds, the preferences checksum record between starts, the full-screen
// notice dialog, and whether a start asks who plays or greets the stored player.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/platform/event.h"
#include "core/platform/platform.h"
#include "core/prefs/fillingdisk.h"
#include "core/prefs/prefs.h"
#include "core/prefs/safesave.h"
#include "core/sound/soundmanager.h"
#include "core/text/textgraphic.h"
#include "core/text/textsprite.h"
#include "core/widgets/text.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "frontend/settings.h"
#include "ho/support/frontenddialog.h"
#include "ho/support/gamedriver.h"
#include "mainmenu/mainmenu.h"

namespace {

std::vector<unsigned char> FileBytes(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(std::string const& path, std::vector<unsigned char> const& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// What a start found, read in the first turns of the game: corrupted preferences are the
// settings' flag, which the main menu the game starts on takes and answers with its dialog.
struct StartSeen {
    bool corrupted = true;
    int users = -1;
    int current = -2;
    std::string name;
};

TGameDriver::TBody LookAtStart(StartSeen* seen) {
    return [seen](TGameDriver& game) {
        game.Turns(3);
        seen->corrupted = __bPrefsDatCorrupted;
        for (TModalWindow* level : TWindowManager::GetInstance()->GetModalStack())
            if (level->GetName() == str("prefs.dat corrupted")) seen->corrupted = true;
        ASSERT_NE(nullptr, gSettings);
        seen->users = gSettings->GetNumUsers();
        seen->current = gSettings->GetCurrentUser();
        seen->name = gSettings->GetCurrentUserName().c_str();
    };
}

// The main menu's greeting, read in the menu's level whatever stands above it.
std::string Greeting() {
    for (TModalWindow* level : TWindowManager::GetInstance()->GetModalStack()) {
        if (level->GetName() != str(TGameDriver::kMainMenuLevel)) continue;
        TMainMenu* menu = TWindow::GetCast<TMainMenu>(level->GetChildWindow("mainmenu", -1));
        if (!menu || !menu->mWelcomeText || !menu->mWelcomeText->mTextGraphic) return "(no greeting)";
        return menu->mWelcomeText->mTextGraphic->mText.c_str();
    }
    return "(no menu)";
}

// A start as a player meets it, the profile question on: either the profile dialog asks who
// plays over a menu that greets nobody, and Escape leaves it with nobody chosen; or the menu
// comes without a question and greets the current player. What the menu greets at the end is
// returned in *greeting.
void StartAndMeetTheMenu(TGameDriver& game, bool* asked, std::string* greeting) {
    game.RunGame([&](TGameDriver& g) {
        bool const dialog = g.TurnUntil([] {
            std::string const top = TGameDriver::TopName();
            return top == "scripts/profiles.lua" || top == TGameDriver::kMainMenuLevel;
        });
        ASSERT_TRUE(dialog);
        // The question comes on the menu's first frame, over a menu that has greeted already.
        g.Turns(5);
        *asked = TGameDriver::TopName() == "scripts/profiles.lua";
        if (*asked) {
            EXPECT_EQ("", Greeting()) << "behind the dialog";
            g.Turns(50);
            g.PressControlKey(TEvent::kEscape);
            ASSERT_TRUE(g.TurnUntilTop(TGameDriver::kMainMenuLevel, 200));
            EXPECT_EQ(-1, gSettings->GetCurrentUser());
        }
        ASSERT_TRUE(g.TurnUntilMainMenu());
        *greeting = Greeting();
    });
}

// The preferences file and its checksum record at each replacement of the file: the content
// before, the content after and the record in force meanwhile (it accepts both).
struct PrefsReplacement {
    std::vector<unsigned char> before;
    std::vector<unsigned char> after;
    std::vector<unsigned char> record;
};
std::vector<PrefsReplacement> gPrefsReplacements;

int RecordPrefsReplacement(char const* from, char const* to) {
    std::string const target(to);
    std::string const name = "prefs.dat";
    bool const prefs =
        target.size() >= name.size() && target.compare(target.size() - name.size(), name.size(), name) == 0;
    if (prefs) {
        std::string const folder = target.substr(0, target.size() - name.size());
        gPrefsReplacements.push_back(
            {FileBytes(target), FileBytes(from), FileBytes(folder + "ternwickgames.dat")});
    }
    return std::rename(from, to);
}

}  // namespace

TEST(GameStartTest, ProfileMadeInTheFirstStartIsCurrentInTheSecond) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_NE(nullptr, gSettings);
        EXPECT_FALSE(__bPrefsDatCorrupted);
        EXPECT_EQ(0, gSettings->GetNumUsers());
        EXPECT_TRUE(TSettings::IsFullScreen());  // the default mode of a first start
        g.Turns(3);
        g.RunLua("CreateNewUser('Ann')");
        // Levels of the profile's own, as the Options dialog stores them.
        gSettings->mPrefs->SetInt("musiclevel", 400, 0, true);
        gSettings->mPrefs->SetInt("ambientlevel", 250, 0, true);
        g.Turns(3);
    });
    EXPECT_EQ(nullptr, gSettings);  // deleted at shutdown

    game.RunGame([](TGameDriver& g) {
        g.Turns(3);
        EXPECT_FALSE(__bPrefsDatCorrupted);
        ASSERT_NE(nullptr, gSettings);
        EXPECT_EQ(0, gSettings->mPrefs->GetInt("curuser", -1, -1));
        EXPECT_EQ(str("Ann"), gSettings->GetCurrentUserName());
        TSoundManager* sound = g.Platform()->GetSoundManager();
        ASSERT_NE(nullptr, sound);
        EXPECT_FLOAT_EQ(1.0f, sound->GetVolume(-1));
        EXPECT_FLOAT_EQ(0.75f, sound->GetVolume(TSettings::kInterfaceSounds));
        EXPECT_FLOAT_EQ(0.75f, sound->GetVolume(TSettings::kUngroupedSounds));
        EXPECT_FLOAT_EQ(0.75f, sound->GetVolume(TSettings::kGameSounds));
        EXPECT_FLOAT_EQ(0.4f, sound->GetVolume(TSettings::kMusic));
        EXPECT_FLOAT_EQ(0.25f, sound->GetVolume(TSettings::kAmbience));
    });
}

TEST(GameStartTest, PreferencesChangedBetweenStartsAreReportedOnTheNextStartOnly) {
    TGameDriver game;
    StartSeen first;
    game.RunGame([&](TGameDriver& g) {
        LookAtStart (&first)(g);
        g.RunLua("CreateNewUser('Ann')");
    });
    EXPECT_FALSE(first.corrupted);

    std::vector<unsigned char> prefs = FileBytes(game.UserPath("prefs.dat"));
    ASSERT_GT(prefs.size(), 40u);
    prefs[prefs.size() / 2] ^= 0x20;
    WriteFileBytes(game.UserPath("prefs.dat"), prefs);

    StartSeen second;
    StartSeen third;
    game.RunGame(LookAtStart(&second));
    game.RunGame(LookAtStart(&third));
    EXPECT_TRUE(second.corrupted);
    EXPECT_NE(std::string::npos, game.Log().find("does not match its checksum record"));
    EXPECT_FALSE(third.corrupted);
}

// A save whose checksum record the disk refuses (the record's file alone) is refused whole: the
// preferences stay as the record knows them, the player is told, and the next start warns of
// nothing.
TEST(GameStartTest, ASaveWhoseRecordIsRefusedKeepsTheFileAndRaisesNoWarningAtTheNextStart) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.TurnUntilMainMenu());
        g.RunLua("CreateNewUser('Ann')");
        TFillingDisk::Use({0, EIO, 0, "ternwickgames.dat"});
        g.RunLua("ChangeCurrentUserName('Bob')");
        EXPECT_EQ(str("Ann"), TPrefs(false).GetStr("name", "", 0));
        EXPECT_TRUE(TSettings::CheckPrefsDatCrc());
        EXPECT_TRUE(g.TurnUntilTop("scripts/ok_full.lua", 20));
    });
    TSafeSave::SetWriteFunc(nullptr);
    StartSeen seen;
    game.RunGame(LookAtStart(&seen));
    EXPECT_FALSE(seen.corrupted);
    EXPECT_EQ(std::string::npos, game.Log().find("does not match its checksum record")) << game.Log();
}

// Without its record (never written, or deleted) the preferences are used as they are:
// nothing is deleted, nothing is reported, and a fresh record is written.
TEST(GameStartTest, MissingRecordKeepsThePreferencesAndTheirBackup) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        g.Turns(2);
        g.RunLua("CreateNewUser('Ann')");
    });
    std::vector<unsigned char> const prefs = FileBytes(game.UserPath("prefs.dat"));
    std::vector<unsigned char> const backup = {'o', 'l', 'd', 0, 1, 2};
    WriteFileBytes(game.UserPath("prefs.dat.bak"), backup);
    ASSERT_EQ(0, std::remove(game.UserPath("ternwickgames.dat").c_str()));

    StartSeen seen;
    game.RunGame(LookAtStart(&seen));
    EXPECT_FALSE(seen.corrupted);
    EXPECT_EQ(1, seen.users);
    EXPECT_EQ(0, seen.current);
    EXPECT_EQ("Ann", seen.name);
    EXPECT_EQ(prefs, FileBytes(game.UserPath("prefs.dat")));
    EXPECT_EQ(backup, FileBytes(game.UserPath("prefs.dat.bak")));
    EXPECT_FALSE(FileBytes(game.UserPath("ternwickgames.dat")).empty());
}

// A preferences file that does not read whole, and no record to compare it with: the start
// still reports it, and the damaged file is kept aside before the game writes its own.
TEST(GameStartTest, DamagedPreferencesWithoutTheirRecordAreReportedAndKeptAside) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        g.Turns(2);
        g.RunLua("CreateNewUser('Ann')");
    });
    std::vector<unsigned char> prefs = FileBytes(game.UserPath("prefs.dat"));
    ASSERT_GT(prefs.size(), 16u);
    prefs.resize(prefs.size() - 5);
    WriteFileBytes(game.UserPath("prefs.dat"), prefs);
    ASSERT_EQ(0, std::remove(game.UserPath("ternwickgames.dat").c_str()));

    StartSeen seen;
    game.RunGame(LookAtStart(&seen));
    EXPECT_TRUE(seen.corrupted);
    EXPECT_EQ("Ann", seen.name);
    EXPECT_EQ(prefs, FileBytes(game.UserPath("prefs.dat.bak")));
}

// The notice the game shows when the display cannot switch: its title and body from the
// string table, over the game, closed by its OK button.
TEST(GameStartTest, FullScreenNoticeShowsItsTextsAndClosesWithOk) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        g.Turns(10);
        TWindowManager* windows = TWindowManager::GetInstance();
        TModalWindow* under = windows->GetTopModalWindow();
        g.RunLua(
            "DisplayDialog {\"scripts/ok_full.lua\",body "
            "=\"#\"..GetString(\"options_cannot_switch_to_fullscreen_mode_"
            "text\"),title = \"#\"..GetString(\"options_fullscreen_failed_title_text\")};");
        g.DrawFrame();
        TModalWindow* top = windows->GetTopModalWindow();
        ASSERT_NE(nullptr, top);
        EXPECT_EQ(str("scripts/ok_full.lua"), top->GetName());
        TWindow* notice = top->GetChildWindow("ok_full_screen", -1);
        ASSERT_NE(nullptr, notice);
        TRect rect;
        notice->GetWindowRect(&rect);
        EXPECT_EQ(TRect(272, 224, 752, 544), rect);  // centred
        TText* title = TWindow::GetCast<TText>(top->GetChildWindow("title", -1));
        TText* body = TWindow::GetCast<TText>(top->GetChildWindow("body", -1));
        ASSERT_NE(nullptr, title);
        ASSERT_NE(nullptr, body);
        EXPECT_EQ(str("Display"), title->GetText());
        EXPECT_EQ(str("The game cannot switch to full screen."), body->GetText());
        TText* label = TWindow::GetCast<TText>(top->GetChildWindow("label", -1));
        ASSERT_NE(nullptr, label);
        EXPECT_EQ(str("OK"), label->GetText());

        // Drawn: the panel covers the middle of the screen; the main menu shows around it.
        uint32_t const middle = g.Pixel(300, 260);
        EXPECT_NE(0u, middle);
        EXPECT_NE(middle, g.Pixel(5, 5));

        // The OK button closes it; the dialog below is on top again.
        g.Click(512, 486);
        g.Turns(10);
        EXPECT_EQ(under, windows->GetTopModalWindow());
    });
}

// The stored states a crash can leave around the making or deleting of a profile, and the sound
// ones, each started: a choice that names no profile is no choice, so the profile dialog asks as
// on a first start (the profiles kept); a choice that names one greets that player; the menu
// never greets an empty name.
TEST(GameStartTest, AStartWhoseStoredChoiceNamesNoProfileAsksWhoPlays) {
    struct Case {
        char const* what;
        std::vector<char const*> profiles;
        int curuser;
        bool asks;
        char const* greeting;
    } const cases[] = {
        {"a first start", {}, -1, true, ""},
        {"a profile made, its choice not yet stored", {"Ann"}, -1, true, ""},
        {"the choice names a deleted profile", {"Ann", "Bob"}, 2, true, ""},
        {"the choice names a profile far past the last", {"Ann"}, 7, true, ""},
        {"a choice without any profile", {}, 0, true, ""},
        {"a choice below -1", {"Ann"}, -3, true, ""},
        {"the first profile chosen", {"Ann"}, 0, false, "Welcome, Ann!"},
        {"the second profile chosen", {"Ann", "Bob"}, 1, false, "Welcome, Bob!"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        TGameDriver game;
        // The state stored by a start of the game itself, so that its checksum record holds.
        game.RunGame([&c](TGameDriver&) {
            TPrefs& prefs = *gSettings->mPrefs;
            for (size_t i = 0; i < c.profiles.size(); ++i)
                prefs.SetStr("name", c.profiles[i], static_cast<int>(i), false);
            prefs.SetInt("curuser", c.curuser, -1, true);
        });
        game.Configure("askprofile", "1");
        bool asked = false;
        std::string greeting;
        StartAndMeetTheMenu(game, &asked, &greeting);
        EXPECT_EQ(c.asks, asked);
        EXPECT_EQ(c.greeting, greeting);
        EXPECT_EQ(std::string::npos, game.Log().find("does not match its checksum record"));

        // The profiles stay; the choice is stored as the start read it.
        game.RunGame([&c](TGameDriver&) {
            EXPECT_EQ(static_cast<int>(c.profiles.size()), gSettings->GetNumUsers());
            int const chosen = c.asks ? -1 : c.curuser;
            EXPECT_EQ(chosen, gSettings->mPrefs->GetInt("curuser", -9, -1));
        });
    }
}

// A profile made in the Players dialog is made current in the same replacement of the
// preferences file; every state a kill during it can leave (the file before or after the
// replacement, with the record in force then), started, asks who plays or greets the new player.
TEST(GameStartTest, AProfileMadeInTheDialogIsWrittenWithItsChoiceInOneSave) {
    TGameDriver game;
    game.Configure("askprofile", "1");
    gPrefsReplacements.clear();
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.TurnUntilTop("scripts/profiles.lua"));
        g.Turns(50);
        frontendtest::TypeText(g, "Ann");
        g.Turns(3);
        TSafeSave::SetRenameFunc(&RecordPrefsReplacement);
        g.PressControlKey(TEvent::kEnter);
        bool const back = g.TurnUntilTop(TGameDriver::kMainMenuLevel, 200);
        TSafeSave::SetRenameFunc(nullptr);
        ASSERT_TRUE(back);
        EXPECT_EQ(0, gSettings->GetCurrentUser());
    });
    EXPECT_EQ(1u, gPrefsReplacements.size());
    ASSERT_FALSE(gPrefsReplacements.empty());

    // The file before the first replacement, then after each, as a kill on either side of a
    // rename leaves it: the first state has no profile, the last has Ann chosen, and none
    // between (there should be none) may greet nobody.
    std::vector<std::pair<std::vector<unsigned char>, std::vector<unsigned char>>> states;
    states.emplace_back(gPrefsReplacements.front().before, gPrefsReplacements.front().record);
    for (PrefsReplacement const& replacement : gPrefsReplacements)
        states.emplace_back(replacement.after, replacement.record);
    for (size_t i = 0; i < states.size(); ++i) {
        SCOPED_TRACE("state " + std::to_string(i));
        WriteFileBytes(game.UserPath("prefs.dat"), states[i].first);
        WriteFileBytes(game.UserPath("ternwickgames.dat"), states[i].second);
        game.ClearLog();
        bool asked = false;
        std::string greeting;
        StartAndMeetTheMenu(game, &asked, &greeting);
        if (i == 0) {
            EXPECT_TRUE(asked);
        }
        if (i + 1 == states.size()) {
            EXPECT_FALSE(asked);
        }
        EXPECT_EQ(asked ? "" : "Welcome, Ann!", greeting);
        EXPECT_EQ(std::string::npos, game.Log().find("does not match its checksum record"));
    }
}
