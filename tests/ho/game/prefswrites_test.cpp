// Every way the running game writes "user:prefs.dat" leaves a checksum record that accepts the
// file it wrote: the record follows the file on the preferences' own save path, whoever writes.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/platform/platform.h"
#include "core/prefs/prefs.h"
#include "cursor/overlaycursor.h"
#include "frontend/dialogvolumes.h"
#include "frontend/playerprogress.h"
#include "frontend/settings.h"
#include "ho/support/gamedriver.h"
#include "save/savesystem.h"

namespace {

std::string FileText(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A chapter save as the save system stores it (no chapter behind it: the key is ".save").
void StoreChapterSave(char const* value) {
    TSaveSystem save(nullptr);
    save.GetChapterNode()->SetAttribute("progress", value);
    save.SaveToPrefs();
}

}  // namespace

TEST(PrefsWritesTest, EveryWriteOfThePreferencesLeavesARecordThatAcceptsIt) {
    struct Case {
        char const* what;
        std::function<void(TGameDriver&)> write;
    };
    Case const cases[] = {
        {"a new profile", [](TGameDriver& g) { g.RunLua("CreateNewUser('Ann')"); }},
        {"another profile", [](TGameDriver& g) { g.RunLua("CreateNewUser('Bob')"); }},
        {"a profile chosen", [](TGameDriver& g) { g.RunLua("SetCurrentUser(0)"); }},
        {"a profile renamed", [](TGameDriver& g) { g.RunLua("ChangeCurrentUserName('Anna')"); }},
        {"sound muted", [](TGameDriver& g) { g.RunLua("ToggleSoundMute()"); }},
        {"system cursor", [](TGameDriver& g) { g.RunLua("ToggleSystemCursor()"); }},
        {"display switched", [](TGameDriver&) { gSettings->ToggleFullScreen(); }},
        {"display switch reported",
         [](TGameDriver& g) {
             g.Platform()->SetFullscreen(!TSettings::IsFullScreen());
             gSettings->CheckAfterFullScreen();
         }},
        {"display set up at start",
         [](TGameDriver&) {
             gSettings->mPrefs->SetInt("fullscreen", TSettings::IsFullScreen() ? 0 : 1, -1, false);
             gSettings->InitGameToSettings();
         }},
        {"a volume of the options or pause dialog",
         [](TGameDriver&) { TDialogVolumes::StoreLevel("musiclevel", 0.3f); }},
        {"the saved level", [](TGameDriver&) { TPlayerProgress::SetSavedLevel("ch1"); }},
        {"the game finished", [](TGameDriver&) { TPlayerProgress::MarkGameOver(); }},
        {"the cursor's punishment", [](TGameDriver&) { OverlayCursor::overlayCursor->SetPunishment(1.0f); }},
        {"a chapter saved", [](TGameDriver&) { StoreChapterSave("1"); }},
        {"a new game erasing the save", [](TGameDriver&) { TSaveSystem::EraseStored(""); }},
        {"a chapter saved again", [](TGameDriver&) { StoreChapterSave("2"); }},
        {"a chapter's save flushed", [](TGameDriver&) { TSaveSystem(nullptr).FlushAll(); }},
        {"a profile deleted", [](TGameDriver& g) { g.RunLua("DeleteUser(1)"); }},
    };
    TGameDriver game;
    game.RunGame([&](TGameDriver& g) {
        ASSERT_TRUE(g.TurnUntilMainMenu());
        std::string const prefsPath = g.UserPath("prefs.dat");
        for (Case const& c : cases) {
            SCOPED_TRACE(c.what);
            std::string const before = FileText(prefsPath);
            c.write(g);
            std::string const record = FileText(g.UserPath("ternwickgames.dat"));
            // The way wrote the file, and the record names what it wrote alone.
            EXPECT_NE(before, FileText(prefsPath));
            EXPECT_TRUE(TSettings::CheckPrefsDatCrc());
            EXPECT_EQ(std::string::npos, record.find(' ')) << record;
        }
    });
    // The next start finds the file as the game left it.
    game.RunGame([](TGameDriver&) { EXPECT_FALSE(__bPrefsDatCorrupted); });
}
