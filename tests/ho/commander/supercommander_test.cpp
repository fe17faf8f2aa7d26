// The script commander on its own (no windows, no game): the sample command script loaded
// from the sample assets, scripts waiting on test waits that resume them by id on a test
// clock, quotas, removal, ids, the stop flag, errors, and the cases where nested scripts meet
// the ids and owners of the scripts around them.
#include "commander/supercommander.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "base/supercommanderscript.h"
#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/platform/config.h"
#include "core/platform/platform.h"
#include "core/script/script.h"
#include "core/task/tasklist.h"
#include "ho/support/commanderwait.h"
#include "testpaths.h"

namespace {

uint32_t gCommanderTestNow = 1000;
uint32_t CommanderTestClock() {
    return gCommanderTestNow;
}

// Lua "Current()": the current owner and id, as "owner#id".
int LuaCurrentCommanderScript(lua_State* L) {
    SuperCommander* commander = SuperCommander::GetInstance();
    lua_pushfstring(L, "%s#%d", commander->GetCurrentOwner().c_str(),
                    static_cast<int>(commander->GetCurrentId()));
    return 1;
}

// Lua "Flush()": the queue flushed from inside a script, as ending a chapter does.
int LuaFlushCommanderQueue(lua_State*) {
    SuperCommander::GetInstance()->FlushQueue();
    return 0;
}

class CommanderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char here[PATH_MAX];
        ASSERT_NE(nullptr, getcwd(here, sizeof here));
        mOldDir = here;
        // The sample assets, as the game finds them.
        ASSERT_EQ(0, chdir(VELMORA_ASSETS "/.."));
        TFile::ShutDownFileSystem();
        TFile::ScanFolderForResources("assets", str());
        TPlatform::SetTimerSource(&CommanderTestClock);
        SetDbgSink([this](char const* line) { mLog.push_back(line); });
        mCommander = SuperCommander::GetInstance();
        BindCommanderWaits([this](TCommanderWaitTask* wait) { mWaits.AdoptTask(wait); });
        lua_register(L(), "Flush", LuaFlushCommanderQueue);
    }

    void TearDown() override {
        mWaits.DestroyAll();
        BindCommanderWaits(nullptr);
        SuperCommander::Shutdown();
        SetDbgSink(nullptr);
        TPlatform::SetTimerSource(nullptr);
        TFile::ShutDownFileSystem();
        ASSERT_EQ(0, chdir(mOldDir.c_str()));
    }

    lua_State* L() const { return mCommander->GetScript()->GetState(); }

    // The clock moves on ms and the waits that are due end.
    void Pass(uint32_t ms) {
        gCommanderTestNow += ms;
        mWaits.DoAll(TTask::kIdlePass);
    }

    // A global of the commander's state through tostring.
    std::string Global(char const* name) {
        lua_getglobal(L(), "tostring");
        lua_getglobal(L(), name);
        lua_call(L(), 1, 1);
        std::string value = lua_tostring(L(), -1);
        lua_pop(L(), 1);
        return value;
    }

    void Run(char const* owner, char const* script) { mCommander->RunScript(owner, script); }

    bool Logged(std::string const& part) const {
        for (auto const& line : mLog)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<unsigned int> QueuedIds() const {
        std::vector<unsigned int> ids;
        for (auto const& entry : mCommander->GetOwners()) ids.push_back(entry.first);
        return ids;
    }

    std::string mOldDir;
    std::vector<std::string> mLog;
    SuperCommander* mCommander = nullptr;
    TTaskList mWaits;
};

}  // namespace

TEST_F(CommanderTest, SampleScriptOnlyDefinesTheBlockNamesAndTheFunctions) {
    EXPECT_TRUE(mLog.empty()) << mLog.front();
    for (char const* block : {"kSceneChanging", "kHintButton", "kItemPicking", "kInventory", "kPauseMenu"})
        EXPECT_EQ(block, Global(block));
    char const* const functions[] = {
        "QuitGame", "FadeAndSetScene", "GrObjectPickUp",     "GreenObjectPickUp", "RedObjectPickUp", "Hint1",
        "Hint2",    "Shine1",          "PickUpWindowScript", "NotifyItemPicked",  "PickUpItem3"};
    for (char const* function : functions) {
        lua_getglobal(L(), function);
        EXPECT_TRUE(lua_isfunction(L(), -1)) << function;
        lua_pop(L(), 1);
    }
    EXPECT_EQ(0u, mCommander->GetQueueSize());
    EXPECT_EQ(1u, mCommander->GetNextId());
    EXPECT_EQ(str("SuperCommander"), mCommander->GetCurrentOwner());

    // With "scripttrace" on, the functions write their calls to the log; a normal run writes
    // nothing. The game window's and the HUD's functions the pick-up calls are not bound here:
    // stand-ins count the calls.
    Run("",
        "taken = 0; function HideClueImage() taken = taken + 1 end; "
        "function RemoveClueHint() taken = taken + 1 end; "
        "function HideObjectAndDisableClickZone() taken = taken + 1 end; "
        "saved = 0; function SaveAll() saved = saved + 1 end; "
        "function FXGUI_SpriteCreate(name, texture) flying = name .. ' ' .. texture end; "
        "function FXGUI_SpriteScale() end; function FXGUI_SpriteMove(name, x, y) to = x .. ',' .. y end; "
        "function GetGlobalState(name, default) return default end");
    Run("", "QuitGame();");
    EXPECT_TRUE(mLog.empty()) << mLog.front();
    TConfig::TSnapshot const config = TConfig::Save();
    TPlatform::SetConfig("scripttrace", "1");
    Run("candle", "GrObjectPickUp('card1','candle','candle',120.00,210.00,19.00,27.50);");
    Run("", "grtable = { 'a', 'b' }; PickUpWindowScript(3,grtable);");
    Run("", "QuitGame();");
    TConfig::Restore(config);
    std::vector<std::string> const expected = {
        "GrObjectPickUp(\"card1\",\"candle\",\"candle\",120,210,19,27.5)",
        "PickUpWindowScript(3,{[1]=\"a\",[2]=\"b\"})",
        "QuitGame()",
    };
    EXPECT_EQ(expected, mLog);
    EXPECT_EQ("3", Global("taken"));
    EXPECT_EQ("1", Global("saved"));  // each find is saved
    // Its picture flies to the card's point.
    EXPECT_EQ("found.candle candle", Global("flying"));
    EXPECT_EQ("19,27.5", Global("to"));
}

TEST_F(CommanderTest, MissingCommandScriptIsLoggedAndTheCommanderStillWorks) {
    SuperCommander::Shutdown();
    TFile::ShutDownFileSystem();
    mLog.clear();
    mCommander = SuperCommander::GetInstance();
    ASSERT_EQ(1u, mLog.size());
    EXPECT_NE(std::string::npos, mLog[0].find("assets/scripts/supercommander/supercommander.lua"));
    Run("", "ran = 'yes'");
    EXPECT_EQ("yes", Global("ran"));
}

TEST_F(CommanderTest, QuotasLimitEachOwnerToOneScript) {
    // The commander itself and the empty owner are never refused.
    Run("", "coroutine.yield()");
    Run("", "coroutine.yield()");
    SuperCommanderScript message;
    message.script = "coroutine.yield()";
    EXPECT_TRUE(mCommander->OnMessage(&message));
    EXPECT_TRUE(mCommander->OnMessage(&message));
    EXPECT_EQ(4u, mCommander->GetQueueSize());
    EXPECT_FALSE(mCommander->OnMessage(nullptr));

    // A second script of "obj1" is refused while its first waits, allowed after it ends.
    Run("obj1", "first = 'started'; Wait(100); first = 'ended'");
    Run("obj1", "second = 'ran'");
    EXPECT_EQ("started", Global("first"));
    EXPECT_EQ("nil", Global("second"));
    EXPECT_EQ(0u, mCommander->GetQuotas().at(str("obj1")));
    Pass(100);
    EXPECT_EQ("ended", Global("first"));
    EXPECT_EQ(0u, mCommander->GetQuotas().count(str("obj1")));
    Run("obj1", "second = 'ran'");
    EXPECT_EQ("ran", Global("second"));

    // Another owner is not limited by "obj1"'s script.
    Run("obj1", "Wait(100)");
    Run("obj2", "other = 'ran'");
    EXPECT_EQ("ran", Global("other"));

    // A running script always gets a nested script of its own owner run, one that ends at
    // once (which erases the owner's entry) and one after it.
    Run("obj3", "RunScript('a = 1'); RunScript('b = 2'); RunScript('Wait(50); c = 3'); d = 4; Wait(10)");
    EXPECT_EQ("1", Global("a"));
    EXPECT_EQ("2", Global("b"));
    EXPECT_EQ("4", Global("d"));
    Pass(50);
    EXPECT_EQ("3", Global("c"));
}

TEST_F(CommanderTest, RemoveDropsTheOwnersOldestQueuedScriptOnly) {
    SuperCommanderScript remove;
    remove.script = "REMOVE";
    // From the commander itself it is Lua text (which does not compile).
    for (char const* owner : {"", "SuperCommander"}) {
        mLog.clear();
        remove.owner = owner;
        EXPECT_TRUE(mCommander->OnMessage(&remove));
        EXPECT_TRUE(Logged("Lua error: [string \"Script\"]")) << owner;
    }

    // Two queued scripts of "obj1" (the second started from the first) and one of "obj2".
    Run("obj1", "RunScript('Wait(100); inner = true'); Wait(100); outer = true");
    Run("obj2", "Wait(100); other = true");
    EXPECT_EQ((std::vector<unsigned int>{3, 4, 5}), QueuedIds());
    remove.owner = "obj1";
    mLog.clear();
    EXPECT_TRUE(mCommander->OnMessage(&remove));
    EXPECT_TRUE(mLog.empty());
    EXPECT_EQ((std::vector<unsigned int>{4, 5}), QueuedIds());
    EXPECT_EQ(str("obj1"), mCommander->GetOwners().at(4));
    Pass(100);
    EXPECT_EQ("nil", Global("outer"));
    EXPECT_EQ("true", Global("inner"));
    EXPECT_EQ("true", Global("other"));
    // Nothing of "obj1" is queued any more: "REMOVE" does nothing.
    remove.owner = "obj1";
    EXPECT_TRUE(mCommander->OnMessage(&remove));
    EXPECT_EQ(0u, mCommander->GetQueueSize());
}

TEST_F(CommanderTest, IdsCountFromOneAndStartAgainAfterAFlush) {
    for (int i = 0; i < 3; ++i) Run("", "Wait(100)");
    EXPECT_EQ((std::vector<unsigned int>{1, 2, 3}), QueuedIds());
    for (unsigned int id : {1u, 2u, 3u}) EXPECT_TRUE(mCommander->IsQueued(id));
    EXPECT_EQ(0u, mCommander->GetCurrentId());

    mCommander->FlushQueue();
    EXPECT_EQ(0u, mCommander->GetQueueSize());
    EXPECT_TRUE(mCommander->GetQuotas().empty());
    Pass(100);  // the old waits resume nothing
    Run("", "Wait(100); resumed = true");
    EXPECT_EQ((std::vector<unsigned int>{1}), QueuedIds());
    Pass(100);
    EXPECT_EQ("true", Global("resumed"));

    // A script that ends without yielding leaves its id unused: its wait resumes nothing.
    Run("", "StartWait(10)");
    Run("", "Wait(100); waited = true");
    EXPECT_EQ((std::vector<unsigned int>{3}), QueuedIds());
    Pass(10);
    EXPECT_EQ("nil", Global("waited"));
    Pass(90);
    EXPECT_EQ("true", Global("waited"));
}

TEST_F(CommanderTest, StopFlagKeepsQueuedScriptsWaiting) {
    Run("obj1", "Wait(100); resumed = true");
    mCommander->SetStop(true);
    Pass(100);
    mCommander->Resume(1);
    EXPECT_EQ("nil", Global("resumed"));
    EXPECT_TRUE(mCommander->IsQueued(1));
    mCommander->SetStop(false);
    mCommander->Resume(1);
    EXPECT_EQ("true", Global("resumed"));
    EXPECT_EQ(0u, mCommander->GetQueueSize());
    // Ids nobody holds resume nothing.
    mCommander->Resume(1);
    mCommander->Resume(99);
}

TEST_F(CommanderTest, LuaErrorsEraseTheQuotaAndFreeTheThread) {
    struct Case {
        char const* script;
        char const* logged;
    };
    Case const cases[] = {
        {"error('at once', 0)", "lua_resume error: at once"},
        {"Wait(10); error('after a wait', 0)", "lua_resume ERROR: after a wait"},
        {"if then", "Lua error: [string \"Script\"]:1:"},
        // A comment on the last line does not swallow the end of the wrapper.
        {"commented = true -- the last line", nullptr},
    };
    for (Case const& c : cases) {
        mLog.clear();
        Run("obj1", c.script);
        Pass(10);
        if (c.logged) {
            EXPECT_TRUE(Logged(c.logged)) << c.script;
        } else {
            EXPECT_TRUE(mLog.empty()) << c.script;
        }
        EXPECT_EQ(0u, mCommander->GetQuotas().count(str("obj1"))) << c.script;
        EXPECT_EQ(0u, mCommander->GetQueueSize()) << c.script;
    }
    EXPECT_EQ("true", Global("commented"));
}

// Every script compiles as "Script": a failure's line says where the script came from (its
// source, else its owner) and how it begins, whether it fails to compile, at once, after a resume
// or in a script it started.
TEST_F(CommanderTest, AFailureIsLoggedWithTheScriptsSourceAndFirstCharacters) {
    struct Case {
        char const* owner;
        char const* source;
        char const* script;
        char const* logged;
    };
    Case const cases[] = {
        {"", "trigger \"open\" in rooms/hall.xml", "a == = b",
         "Script failed: trigger \"open\" in rooms/hall.xml: \"a == = b\""},
        {"lamp", "", "Missing()", "Script failed: owner \"lamp\": \"Missing()\""},
        {"", "", "Wait(10);\n\n   Missing()", "Script failed: the game: \"Wait(10); Missing()\""},
        {"", "hint \"h\"",
         "x = 1 x = 2 x = 3 x = 4 x = 5 x = 6 x = 7 x = 8 x = 9 x = 10 x = 11; error('late', 0)",
         "Script failed: hint \"h\": \"x = 1 x = 2 x = 3 x = 4 x = 5 x = 6 x = 7 x = 8 x = 9 x = 10...\""},
        {"", "trigger \"outer\"", "RunScript('Missing()')",
         "Script failed: RunScript in trigger \"outer\": \"RunScript('Missing()')\": \"Missing()\""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.script);
        mLog.clear();
        mCommander->RunScript(c.owner, c.script, c.source);
        Pass(10);
        EXPECT_TRUE(Logged(c.logged));
        int failures = 0;
        for (std::string const& line : mLog) failures += line.find("Script failed") != std::string::npos;
        EXPECT_EQ(1, failures);
    }
    // A script that runs to its end, or waits, says nothing of the kind.
    mLog.clear();
    mCommander->RunScript("", "Wait(10); fine = true", "trigger \"ok\"");
    Pass(10);
    EXPECT_EQ("true", Global("fine"));
    EXPECT_TRUE(mLog.empty());
}

// A wait the outer script started before a nested script yields resumes the outer script.
TEST_F(CommanderTest, WaitRecordedBeforeANestedYieldResumesTheOuterScript) {
    Run("obj1", "StartWait(10); RunScript('Wait(100); inner = true'); coroutine.yield(); outer = true");
    EXPECT_EQ((std::vector<unsigned int>{1, 2}), QueuedIds());
    Pass(10);
    EXPECT_EQ("true", Global("outer"));
    EXPECT_EQ("nil", Global("inner"));
    Pass(90);
    EXPECT_EQ("true", Global("inner"));
    EXPECT_EQ(0u, mCommander->GetQueueSize());
}

// A nested script started while a queued script is resumed takes a new id and leaves the
// resumed script's entry alone.
TEST_F(CommanderTest, NestedStartDuringAResumeKeepsTheResumedScriptsEntry) {
    Run("obj1", "Wait(10); RunScript('Wait(100); inner = true'); Wait(10); outer = true");
    Pass(10);
    EXPECT_EQ((std::vector<unsigned int>{1, 2}), QueuedIds());
    EXPECT_EQ(str("obj1"), mCommander->GetOwners().at(1));
    Pass(10);
    EXPECT_EQ("true", Global("outer"));
    EXPECT_EQ("nil", Global("inner"));
    Pass(90);
    EXPECT_EQ("true", Global("inner"));
}

// After a nested run (first run or resume) the outer script keeps its owner and id.
TEST_F(CommanderTest, OuterScriptKeepsItsOwnerAndIdAfterANestedRun) {
    lua_register(L(), "Current", LuaCurrentCommanderScript);
    Run("obj1",
        "before = Current(); RunScript('inner = Current()'); after = Current(); Wait(10); "
        "RunScript('Wait(10)'); resumed = Current()");
    EXPECT_EQ("obj1#1", Global("before"));
    EXPECT_EQ("obj1#2", Global("inner"));
    EXPECT_EQ("obj1#1", Global("after"));
    mCommander->RunScript("obj2", "Current()");  // a script of another owner in between
    Pass(10);
    EXPECT_EQ("obj1#1", Global("resumed"));
    EXPECT_EQ(str("SuperCommander"), mCommander->GetCurrentOwner());
    EXPECT_EQ(0u, mCommander->GetCurrentId());
    EXPECT_EQ(nullptr, mCommander->GetRunning());
}

// A script that removes itself (by its owner) or flushes the queue is gone at once and never
// resumed; its thread goes when its run returns (clean under AddressSanitizer).
TEST_F(CommanderTest, ScriptsRemovingOrFlushingThemselvesEndCleanly) {
    Run("obj1",
        "Wait(10); CleanScripts('obj1'); cleaned = true; StartWait(10); coroutine.yield(); never = true");
    Pass(10);
    EXPECT_EQ("true", Global("cleaned"));
    EXPECT_EQ(0u, mCommander->GetQueueSize());
    EXPECT_EQ(0u, mCommander->GetQuotas().count(str("obj1")));
    Pass(10);
    EXPECT_EQ("nil", Global("never"));

    // A flush in a script's first run ends it and every queued script.
    Run("obj2", "Wait(100)");
    Run("", "Flush(); flushed = true; StartWait(10); coroutine.yield(); never = true");
    EXPECT_EQ("true", Global("flushed"));
    EXPECT_EQ(0u, mCommander->GetQueueSize());
    EXPECT_EQ(1u, mCommander->GetNextId());
    Run("", "Wait(200); later = true");  // takes id 1 again; the flushed script's wait is not its
    Pass(100);
    EXPECT_EQ("nil", Global("never"));
    EXPECT_EQ("nil", Global("later"));

    // A flush while resumed, from a nested script of the resumed one.
    mCommander->FlushQueue();
    Run("obj3", "Wait(10); RunScript('Flush()'); resumed = true; coroutine.yield(); never = true");
    Pass(10);
    EXPECT_EQ("true", Global("resumed"));
    EXPECT_EQ(0u, mCommander->GetQueueSize());
    EXPECT_EQ("nil", Global("never"));
}

TEST_F(CommanderTest, PostedScriptMessagesRunForTheirOwner) {
    SuperCommanderScript message;
    message.owner = "lamp";
    message.script = "Wait(10)";
    EXPECT_TRUE(mCommander->OnMessage(&message));
    EXPECT_EQ(str("lamp"), mCommander->GetOwners().at(1));
    message.owner = "";
    EXPECT_TRUE(mCommander->OnMessage(&message));
    EXPECT_EQ(str("SuperCommander"), mCommander->GetOwners().at(2));
    mCommander->PopQueue();
    EXPECT_FALSE(mCommander->HasQueue());
    Run("", "Wait(10)");  // queued again in a new queue
    EXPECT_TRUE(mCommander->HasQueue());
    EXPECT_EQ(1u, mCommander->GetQueueSize());
}
