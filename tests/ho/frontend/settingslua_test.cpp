// The settings' Lua functions, called from a script in the window script's state.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/prefs/prefs.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "frontend/settings.h"
#include "ho/support/gamedriver.h"
#include "ho/support/recordingsoundmanager.h"
#include "testpaths.h"

namespace {

// A file that cannot be opened reads as an empty string, not as an error, so the caller has to
// check for emptiness.
std::string ReadFixture(char const* name) {
    std::ifstream in(std::string(VELMORA_TEST_DATA "/ho/frontend/") + name);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(SettingsLuaTest, EveryFunctionIsBoundInTheWindowScriptState) {
    std::string const script = ReadFixture("settings_calls.lua");
    ASSERT_FALSE(script.empty());
    TGameDriver game;
    game.RunEngine([&](TGameDriver& g) {
        g.Platform()->SetSoundManager(new TRecordingSoundManager);
        // A fatal failure inside OpenDisplay returns only from that function; the macro makes it
        // leave this lambda too, before any settings exist.
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        TWindowManager* windows = TWindowManager::GetInstance();
        TSettings* settings = TSettings::CreateSettings();
        std::vector<str> const& names = settings->GetLuaGlobals().GetNames();
        // The loop below would pass on an empty list, so the count is pinned first.
        EXPECT_EQ(21u, names.size());
        for (str const& name : names) {
            // For a name X this evaluates type(X), which gives "nil" when nothing is bound under
            // it.
            EXPECT_EQ("function", g.EvalLua(std::string("type(") + name.c_str() + ")")) << name.c_str();
        }
        windows->PushModal(new TModalWindow());

        g.RunLua(script);
        // The script's results are joined into one string, so a single comparison checks each
        // value and also the order: users=0, then 2, then 1 after the rename.
        EXPECT_EQ(
            "users=0|users=2|current=1|in use=true|in use lower=false|renamed=true|users=1|earned=2|"
            "to submit=2|medal=velmora_medal1|kind=0|kind=1|mode=velmora_gamemode2|data=12345|"
            "mode name=velmora_gamemode1|medal name=velmora_medal2|done=true",
            g.EvalLua("table.concat(results, '|')"));

        // The name is stored byte for byte: quotes and markup as typed.
        TPrefs& prefs = *settings->mPrefs;
        EXPECT_EQ(str("O'Brien <b>"), prefs.GetStr("name", "", 0));
        // The script saw current=1 while there were two users; its last count is 1, and the
        // selection is now slot 0.
        EXPECT_EQ(0, settings->GetCurrentUser());
        EXPECT_EQ(1, settings->GetCurrentGameMode());
        // The default passed is 0, so a 1 can only come from a stored value.
        EXPECT_EQ(1, prefs.GetInt("soundoff", 0, 0));
        EXPECT_EQ(1, prefs.GetInt("systemcursor", 0, 0));
        // Holds only if the window pushed before the script is no longer on top.
        EXPECT_EQ(static_cast<TModalWindow*>(windows->GetScreen()), windows->GetTopModalWindow());
        EXPECT_EQ(std::string::npos, g.Log().find("Lua Error"));
        EXPECT_EQ(std::string::npos, g.Log().find("Lua error"));
        TSettings::DeleteSettings();
    });
}
