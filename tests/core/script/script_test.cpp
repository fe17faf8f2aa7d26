/*
 * Runs Lua text, files and functions through TScript and checks results, log lines and stack
 * height. A function returned by the text given to DoLuaString becomes the script's coroutine: it
 * runs to its first yield at once and goes on a step at each Animate, and the script pauses when
 * it ends or fails. Files go through TScriptCode, which shares compiled chunks by name through the
 * asset registry. Tests read results back from Lua globals with Number and Text, and failures from
 * the fixture's mLog, which is cleared between steps because it is often compared whole.
 */
#include "core/script/script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/script/luabind.h"
#include "core/script/luamainstate.h"
#include "core/script/scriptcode.h"
#include "core/task/tasklist.h"
#include "scripttest.h"
#include "testpaths.h"

namespace {
using Lines = std::vector<std::string>;

// Replaces the file's content; the stream closes on return, so a script run right after the call
// reads the whole text.
void WriteFile(std::filesystem::path const& path, char const* text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}
}  // namespace

TEST_F(ScriptTest, ACoroutineRunsOncePerTurnUntilItReturns) {
    TTaskList list;
    auto* script = new TScript;
    // The list takes the script over, so the test does not delete it.
    list.AdoptTask(script);
    EXPECT_TRUE(script->IsPaused());
    // A script with nothing to run is paused, and a turn passes over it without effect.
    list.DoAll(TTask::kIdlePass);

    ASSERT_TRUE(script->RunScript(Fixture("coroutine.lua")));
    EXPECT_EQ(1, Number(*script, "steps"));  // started at once, up to its first yield
    EXPECT_TRUE(script->CoroutineActive(0));
    EXPECT_FALSE(script->IsPaused());

    list.DoAll(TTask::kIdlePass);
    EXPECT_EQ(2, Number(*script, "steps"));
    EXPECT_TRUE(script->CoroutineActive(0));

    list.DoAll(TTask::kIdlePass);
    EXPECT_EQ(3, Number(*script, "steps"));
    EXPECT_FALSE(script->CoroutineActive(0));
    EXPECT_TRUE(script->IsPaused());

    list.DoAll(TTask::kIdlePass);
    EXPECT_EQ(1u, list.Size());  // a finished coroutine leaves the task in its list, paused
    EXPECT_TRUE(mLog.empty());
}

TEST_F(ScriptTest, DoLuaStringReportsAParseErrorAndCallsLuaErrorMessage) {
    TScript script;
    // This global is the hook a script can define to receive error reports; here it stores the
    // report so the test can read it.
    script.DoLuaString("function LuaErrorMessage(report) shown = report end");
    int height = lua_gettop(script.GetState());
    script.DoLuaString("x = = 1");
    std::string report = "Lua Error: [string \"x = = 1\"]:1: unexpected symbol near '='\n\twhen parsing";
    // The line holds the report and then the source text itself, while the hook gets the report
    // alone.
    EXPECT_EQ((Lines{"DoLuaString " + report + " x = = 1"}), mLog);
    EXPECT_EQ(report, Text(script, "shown"));
    EXPECT_EQ(height, lua_gettop(script.GetState()));
}

TEST_F(ScriptTest, DoLuaStringRunErrorIsLoggedOnceThroughAlert) {
    TScript script;
    script.DoLuaString("function LuaErrorMessage(report) shown = report end");
    // Taken after the hook is defined, so the comparison covers the failing call only.
    int height = lua_gettop(script.GetState());
    script.DoLuaString("local t = nil; return t.x");
    EXPECT_EQ(
        (Lines{
            "Lua error: [string \"local t = nil; return t.x\"]:1: attempt to index local 't' (a nil value)"}),
        mLog);
    EXPECT_EQ("(nil)", Text(script, "shown"));  // the error value is nil: no report
    EXPECT_EQ(height, lua_gettop(script.GetState()));
}

TEST_F(ScriptTest, DoLuaStringResultsStayForTheCaller) {
    TScript script;
    lua_State* L = script.GetState();
    script.DoLuaString("return 1, 'two'", -1, 2);
    ASSERT_EQ(2, lua_gettop(L));
    EXPECT_EQ(1, lua_tonumber(L, 1));
    EXPECT_STREQ("two", lua_tostring(L, 2));
    // Results that were asked for belong to the caller, who has to clear them before the next
    // check of the height.
    lua_settop(L, 0);
    // A length shorter than the text runs only that much.
    script.DoLuaString("cut = 1; cut = 2", 7, 0);
    EXPECT_EQ(1, Number(script, "cut"));
    EXPECT_EQ(0, lua_gettop(L));
}

TEST_F(ScriptTest, RunFunctionFailureAddsTheResultCountLineOnlyForSeveralResults) {
    TScript script;
    lua_State* L = script.GetState();
    script.DoLuaString("function Fail() error('broken', 0) end");
    lua_getglobal(L, "Fail");
    // The numbers in the second log line are the count of results asked for, 2, and the status,
    // which is 2 as well because LUA_ERRRUN has that value.
    EXPECT_EQ(LUA_ERRRUN, script.RunFunction(0, 2));
    EXPECT_EQ((Lines{"Lua error: broken",
                     "TScript::RunFunction failure. Too many return results? (2, FAILURE CODE 2)"}),
              mLog);
    lua_settop(L, 0);
    mLog.clear();
    // The same failure with one result asked for logs the error alone.
    lua_getglobal(L, "Fail");
    EXPECT_EQ(LUA_ERRRUN, script.RunFunction(0, 1));
    EXPECT_EQ((Lines{"Lua error: broken"}), mLog);
}

TEST_F(ScriptTest, RunScriptFailures) {
    TScript script;
    // An empty name and a file that is not there are refused without a log line; only the return
    // value tells.
    EXPECT_FALSE(script.RunScript(""));
    EXPECT_FALSE(script.RunScript(Fixture("missing.lua")));
    EXPECT_TRUE(mLog.empty());

    str syntax = Fixture("syntax_error.lua");
    EXPECT_FALSE(script.RunScript(syntax));
    // Lua shortens a long chunk name to "..." and its tail, so only the file's own name is certain.
    using ::testing::AllOf;
    using ::testing::ElementsAre;
    using ::testing::EndsWith;
    using ::testing::StartsWith;
    EXPECT_THAT(mLog, ElementsAre(AllOf(StartsWith("Lua error: "),
                                        EndsWith("/syntax_error.lua:1: unexpected symbol near '='"))));
    // Nothing usable was kept: the next run compiles again and fails the same way.
    mLog.clear();
    EXPECT_FALSE(script.RunScript(syntax));
    EXPECT_EQ(1u, mLog.size());

    mLog.clear();
    str failing = Fixture("run_error.lua");
    // The file compiles and then fails while running, so a second line follows with the script's
    // name and the status 2; a syntax error gives the first line only.
    EXPECT_FALSE(script.RunScript(failing));
    EXPECT_THAT(
        mLog,
        ElementsAre(AllOf(StartsWith("Lua error: "),
                          EndsWith("/run_error.lua:2: attempt to index local 'settings' (a nil value)")),
                    "Failed to run script " + std::string(failing.c_str()) + ": 2"));
    EXPECT_EQ(0, lua_gettop(script.GetState()));
}

TEST_F(ScriptTest, CompiledChunksAreReusedWhileSomethingHoldsThem) {
    // The process id in the name keeps test programs running side by side out of each other's
    // folder.
    auto folder = std::filesystem::temp_directory_path() / ("velmora_script_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto path = folder / "version.lua";
    str name = str("::") + path.string().c_str();
    TScript script;

    WriteFile(path, "version = 1");
    // This pointer is the only lasting owner of the chunk, and what follows depends on when it is
    // dropped.
    boost::shared_ptr<TScriptCode> held = TScriptCode::Get(name, TScript::mLuaPath, nullptr);
    ASSERT_TRUE(held);
    EXPECT_STREQ("TScriptCode", held->GetTypeName());
    WriteFile(path, "version = 2");
    ASSERT_TRUE(script.RunScript(name));
    EXPECT_EQ(1, Number(script, "version"));  // the held chunk, not the changed file
    // The held chunk is found by its name alone: the search path differs from the first call and
    // does not matter.
    EXPECT_EQ(held.get(), TScriptCode::Get(name, "", nullptr).get());

    // Neither the registry nor the script keeps the chunk alive, so dropping this pointer makes
    // the next run read the file again.
    held.reset();
    ASSERT_TRUE(script.RunScript(name));
    EXPECT_EQ(2, Number(script, "version"));  // nothing held it: compiled again
    WriteFile(path, "version = 3");
    // The run before released its chunk when it was done, so the third version is read without any
    // reset.
    ASSERT_TRUE(script.RunScript(name));
    EXPECT_EQ(3, Number(script, "version"));

    std::filesystem::remove_all(folder);
}

TEST_F(ScriptTest, ARegistryEntryOfAnotherKindIsNotTakenForAScript) {
    class TOther : public TAsset {
        VELMORA_CLASS_IDENTITY(TOther, TAsset)
    };
    str name = Fixture("coroutine.lua");
    boost::shared_ptr<TAsset> other(new TOther);
    // The name is already taken by an asset of another class. Treating it as a TScriptCode would
    // be a wrong cast, so Get has to check the kind, compile the file and put the result in the
    // entry's place.
    mRegistry.AddAsset(name, other);
    boost::shared_ptr<TScriptCode> code = TScriptCode::Get(name, "", nullptr);
    ASSERT_TRUE(code);
    EXPECT_GT(code->GetSize(), 0u);
    EXPECT_EQ(code.get(), mRegistry.GetAsset(name).get());
}

TEST_F(ScriptTest, ScriptCodeSearchesThePathAndReportsCompileErrors) {
    str folder = str("::") + VELMORA_TEST_DATA + "/script/lib/";
    str error;
    // The path is a list of patterns separated by semicolons, and the name replaces the question
    // mark in each. The error text is optional: other calls pass null for it.
    boost::shared_ptr<TScriptCode> code =
        TScriptCode::Get("helper", folder + "?.txt;" + folder + "?.lua", &error);
    EXPECT_TRUE(code);
    EXPECT_TRUE(error.empty());
    EXPECT_FALSE(TScriptCode::Get("", "", &error));
    EXPECT_FALSE(TScriptCode::Get(Fixture("syntax_error.lua"), "", &error));
    EXPECT_NE(str::npos, error.find(str("unexpected symbol near '='")));
}

TEST_F(ScriptTest, StandardGlobals) {
    TScript script;
    lua_State* L = script.GetState();
    script.DoLuaString("return toparams({1, 2, 3})", -1, 3);
    ASSERT_EQ(3, lua_gettop(L));
    EXPECT_EQ(3, lua_tonumber(L, 3));
    lua_settop(L, 0);
    // Counting with select tells no values at all from a single nil, which would give 1.
    script.DoLuaString("return select('#', toparams({}))", -1, 1);
    EXPECT_EQ(0, lua_tonumber(L, -1));
    lua_settop(L, 0);

    // The square root of 17 is about 4.12, so floor gives 4; the line needs the math, string and
    // table libraries at once.
    script.DoLuaString("root = math.floor(math.sqrt(17)); s = string.upper('a') .. table.concat({'b', 'c'})");
    EXPECT_EQ(4, Number(script, "root"));
    EXPECT_EQ("Abc", Text(script, "s"));
    script.DoLuaString("kind = type(coroutine.yield) .. type(DebugOut)");
    EXPECT_EQ("functionfunction", Text(script, "kind"));

    script.DoLuaString("dump = DumpTable({a = 1, inner = {b = true}})");
    std::string dump = Text(script, "dump");
    EXPECT_EQ(0u, dump.find("Dump Table: \n"));
    // The entries are searched for one by one because the order of a table's pairs is not fixed;
    // each level of nesting indents by two more spaces.
    EXPECT_NE(std::string::npos, dump.find("  a -> 1\n\n"));
    EXPECT_NE(std::string::npos, dump.find("  inner -> {\n\n    b -> true\n\n  }\n\n"));
    EXPECT_TRUE(mLog.empty());
}

TEST_F(ScriptTest, PopStringAndPopColor) {
    TScript script;
    lua_State* L = script.GetState();
    lua_pushnumber(L, 7);
    EXPECT_STREQ("7", script.PopString().c_str());
    // A table has no text form, so the result is empty, but the value is still popped.
    lua_newtable(L);
    EXPECT_STREQ("", script.PopString().c_str());
    // Missing components become 0, alpha included, so {1, 0.5} gives (1, 0.5, 0, 0); a value that
    // is no table gives zeros too.
    script.DoLuaString("return {1, 0.5}", -1, 1);
    TColor color = script.PopColor();
    EXPECT_FLOAT_EQ(1.0f, color.r);
    EXPECT_FLOAT_EQ(0.5f, color.g);
    EXPECT_FLOAT_EQ(0.0f, color.b);
    EXPECT_FLOAT_EQ(0.0f, color.a);
    lua_pushstring(L, "red");
    color = script.PopColor();
    EXPECT_FLOAT_EQ(0.0f, color.r);
    EXPECT_EQ(0, lua_gettop(L));
}

TEST_F(ScriptTest, SetGlobalStringAndTheSearchPathGlobal) {
    TScript script;
    script.SetGlobalString("gReturnValue", "ok");
    EXPECT_EQ("ok", Text(script, "gReturnValue"));
    // The path changes after the script was made, yet the script sees the new one. The quotes in
    // it would break the chunk if the path were pasted into Lua source.
    TScript::mLuaPath = "it's;a \"path\"";
    script.DoLuaString("seen = LUA_PATH");
    EXPECT_EQ("it's;a \"path\"", Text(script, "seen"));  // set as a value, never as Lua text
}

TEST_F(ScriptTest, RequireDofileAndLoadfileReadThroughTheFileLayer) {
    TScript script;
    str folder = str("::") + VELMORA_TEST_DATA + "/script/lib/";
    TScript::mLuaPath = folder + "?.txt;" + folder + "?.lua";
    // The second require returns the table stored by the first, so helperLoads stays at 1 and both
    // results are the same object.
    script.DoLuaString(
        "first = require('helper'); second = require('helper'); answer = first.answer; "
        "same = tostring(first == second); name = first.name");
    EXPECT_EQ(42, Number(script, "answer"));
    EXPECT_EQ(1, Number(script, "helperLoads"));
    EXPECT_EQ("true", Text(script, "same"));
    EXPECT_EQ("helper", Text(script, "name"));

    // Passing the path as a global avoids quoting it inside the Lua text.
    script.SetGlobalString("file", folder + "helper.lua");
    script.DoLuaString("done = dofile(file).answer; loaded = loadfile(file)().answer");
    EXPECT_EQ(42, Number(script, "done"));
    EXPECT_EQ(42, Number(script, "loaded"));

    // loadfile returns nil and a message instead of raising an error, so the chunk runs on and
    // both values can be read.
    script.DoLuaString("missing, why = loadfile('no/such/file.lua')");
    EXPECT_EQ("(nil)", Text(script, "missing"));
    EXPECT_EQ("cannot open no/such/file.lua", Text(script, "why"));

    mLog.clear();
    script.DoLuaString("require('nothing')");
    ASSERT_EQ(1u, mLog.size());
    EXPECT_NE(std::string::npos, mLog[0].find("could not load package `nothing' from path"));
}

TEST_F(ScriptTest, ThreadScriptsShareTheGlobalsAndAreFoundByState) {
    auto* script = new TScript;
    EXPECT_EQ(script, TScript::FromState(script->GetState()));
    // The child has a Lua thread and stack of its own but shares the globals, so the parent can
    // define Walk and read what it writes.
    TScript* child = script->NewThread();
    ASSERT_NE(nullptr, child);
    EXPECT_NE(script->GetState(), child->GetState());
    EXPECT_EQ(child, TScript::FromState(child->GetState()));
    EXPECT_TRUE(child->IsPaused());

    script->DoLuaString("function Walk(n) walked = n; coroutine.yield(); walked = n + 1 end");
    lua_State* T = child->GetState();
    // The function and its argument go on the child's own stack, the function first; Resume gets
    // the number of arguments without the function.
    lua_getglobal(T, "Walk");
    lua_pushnumber(T, 10);
    // Resume returns 0 both for a yield and for a normal end, so CoroutineActive has to tell the
    // two apart.
    EXPECT_EQ(0, child->Resume(1));
    EXPECT_EQ(10, Number(*script, "walked"));
    EXPECT_TRUE(child->CoroutineActive(0));
    EXPECT_FALSE(script->CoroutineActive(0));

    // A call into a suspended thread script runs on the main state.
    child->DoLuaString("fromChild = 5");
    EXPECT_EQ(5, Number(*script, "fromChild"));
    EXPECT_TRUE(child->CoroutineActive(0));

    // The second resume passes no arguments and carries on after the yield, where n is still 10,
    // so walked becomes 11.
    EXPECT_EQ(0, child->Resume(0));
    EXPECT_EQ(11, Number(*script, "walked"));
    EXPECT_FALSE(child->CoroutineActive(0));
    EXPECT_TRUE(mLog.empty());

    delete child;
    // A thread Lua made itself is found through its main state.
    lua_pushcfunction(script->GetState(), [](lua_State* L) {
        // L is the state of the coroutine that calls Probe. No TScript was made for it, so the
        // lookup must give the script of the main state, and yielding is possible here.
        lua_pushboolean(L, TScript::FromState(L) == TScript::FromState(LuaMainState(L)) && LuaCanYield(L));
        lua_setglobal(L, "foundFromCoroutine");
        // The main state is no coroutine, so it cannot yield even while one runs on top of it.
        lua_pushboolean(L, LuaCanYield(LuaMainState(L)));
        lua_setglobal(L, "mainCanYield");
        return 0;
    });
    lua_setglobal(script->GetState(), "Probe");
    script->DoLuaString(
        "coroutine.wrap(function() Probe() end)(); found = tostring(foundFromCoroutine) .. "
        "tostring(mainCanYield)");
    EXPECT_EQ("truefalse", Text(*script, "found"));

    // A thread script outliving its state's owner is left harmless.
    TScript* orphan = script->NewThread();
    // Deleting the owner ends the Lua state, so the thread script's pointer to it has to be
    // cleared; from then on Resume returns an error code, and the object itself is still the
    // caller's to delete.
    delete script;
    EXPECT_EQ(nullptr, orphan->GetState());
    EXPECT_NE(0, orphan->Resume(0));
    delete orphan;
}

TEST_F(ScriptTest, ResumeErrorsAreLoggedAndPauseTheTask) {
    TScript script;
    script.DoLuaString("return function() coroutine.yield(); error('lost', 0) end");
    EXPECT_TRUE(script.CoroutineActive(0));
    // Animate returns true although the coroutine failed: the error ends the coroutine and pauses
    // the task.
    EXPECT_TRUE(script.Animate());
    EXPECT_EQ((Lines{"lua_resume ERROR: lost"}), mLog);
    EXPECT_TRUE(script.IsPaused());
    EXPECT_FALSE(script.CoroutineActive(0));

    mLog.clear();
    script.DoLuaString("return function() error('early', 0) end");
    // A failure before the first yield is logged with "error" in small letters, a failure on a
    // later turn with "ERROR", so the log shows which of the two paths it took.
    EXPECT_EQ((Lines{"lua_resume error: early"}), mLog);
}

namespace {
// The stop check is a plain function pointer without data of its own, so the flag it reads lives
// outside the test.
bool gProgramClosing = false;
bool ProgramClosing() {
    return gProgramClosing;
}
}  // namespace

// A quit stops the scripts still running: no fault, so the log says which one stopped, as
// information; a script's own error is an error still, quit or not.
TEST_F(ScriptTest, AQuitStopsCoroutinesWithoutAnErrorWhileTheirOwnErrorsStayErrors) {
    gProgramClosing = false;
    TScript::SetStopCheck(&ProgramClosing);
    // The stop check is shared by all scripts. The destructor clears it even when an ASSERT leaves
    // the test early, so later tests do not inherit it, and it runs after the script declared
    // below is gone.
    struct TRestore {
        ~TRestore() {
            TScript::SetStopCheck(nullptr);
            gProgramClosing = false;
        }
    } restore;
    TScript script(TLuaBudget::kGameScript);
    auto const errors = [this] {
        return std::count_if(mLog.begin(), mLog.end(),
                             [](std::string const& line) { return line.find("rror") != std::string::npos; });
    };
    // The chunk is named after its own text, so the start of that name can be part of the expected
    // prefix.
    std::string const stopped = "script stopped: the program is closing ([string \"";

    // Stopped on a later turn (the task's resume), and while it starts (its first run).
    script.DoLuaString("return function() coroutine.yield()\nwhile true do end end");
    ASSERT_TRUE(script.CoroutineActive(0));
    // The flag goes up only after the coroutine has reached its yield, so the stop comes during
    // the resume in Animate.
    gProgramClosing = true;
    EXPECT_TRUE(script.Animate());
    EXPECT_TRUE(script.IsPaused());
    EXPECT_FALSE(script.CoroutineActive(0));
    ASSERT_EQ(1u, mLog.size());
    // A search from the back that starts at position 0 can match only there, so this checks the
    // beginning of the line.
    EXPECT_EQ(0, mLog[0].rfind(stopped, 0)) << mLog[0];
    EXPECT_NE(std::string::npos, mLog[0].find("]:2)")) << mLog[0];
    mLog.clear();
    // The flag is still up, so this coroutine is stopped during its first run, inside DoLuaString.
    script.DoLuaString("return function() while true do end end");
    ASSERT_EQ(1u, mLog.size());
    EXPECT_EQ(0, mLog[0].rfind(stopped, 0)) << mLog[0];
    EXPECT_EQ(0, errors());

    // The program closing, a script's own error, on a resume and as it starts.
    mLog.clear();
    // The flag goes down so that the coroutine can start and reach its yield undisturbed, and up
    // again for the resume that raises the error.
    gProgramClosing = false;
    script.DoLuaString("return function() coroutine.yield(); error('broken', 0) end");
    gProgramClosing = true;
    script.Animate();
    script.DoLuaString("return function() error('at once', 0) end");
    EXPECT_EQ((Lines{"lua_resume ERROR: broken", "lua_resume error: at once"}), mLog);
}

namespace {
// Records the function offered to the running coroutine.
class TInjectingScript : public TScript {
public:
    // Takes the function from the top of the stack into a handle, in place of an earlier one.
    // Returning true tells RunFunction that the function was accepted, so it is not called
    // directly.
    bool InjectFunction() override {
        delete mInjected;
        mInjected = new TLuaFunction(GetState());
        return true;
    }
    ~TInjectingScript() override { delete mInjected; }
    TLuaFunction* mInjected = nullptr;
};

// Counts the arguments a function receives.
int CountArguments(lua_State* L) {
    // The height is read before the push, so it counts the arguments alone. The call below takes
    // the number off again, which leaves index 8 as the eighth argument.
    lua_pushnumber(L, lua_gettop(L));
    lua_setglobal(L, "argumentCount");
    lua_pushnumber(L, lua_tonumber(L, 8));
    lua_setglobal(L, "eighth");
    return 0;
}

// Leaves the function below its arguments, the order a Lua call expects; the values run from 10 to
// 80, so the eighth is 80.
void PushEightArguments(lua_State* L) {
    lua_pushcfunction(L, CountArguments);
    for (int i = 1; i <= 8; ++i) lua_pushnumber(L, i * 10);
}
}  // namespace

TEST_F(ScriptTest, AFunctionRunWhileTheCoroutineWaitsIsOfferedWithAllItsArguments) {
    TInjectingScript script;
    lua_State* L = script.GetState();
    script.DoLuaString("return function() coroutine.yield() end");
    ASSERT_TRUE(script.CoroutineActive(0));

    PushEightArguments(L);
    // The function has not run yet, but the call reports success and leaves nil for the one
    // result, so the caller's stack looks as it does after a direct call.
    EXPECT_EQ(0, script.RunFunction(8, 1));
    EXPECT_EQ(1, lua_gettop(L));  // the result asked for (nil) is there
    lua_settop(L, 0);
    ASSERT_NE(nullptr, script.mInjected);
    // The coroutine would run the closure: it calls the function with the eight arguments.
    script.mInjected->Push();
    // No arguments are passed: the closure carries the function and all eight values, so a lost
    // argument would show in the count.
    EXPECT_EQ(0, lua_pcall(L, 0, 0, 0));
    EXPECT_EQ(8, Number(script, "argumentCount"));
    EXPECT_EQ(80, Number(script, "eighth"));
}

TEST_F(ScriptTest, TheBaseScriptCallsAWaitingCoroutinesFunctionDirectly) {
    TScript script;
    lua_State* L = script.GetState();
    script.DoLuaString("return function() coroutine.yield() end");
    ASSERT_TRUE(script.CoroutineActive(0));
    PushEightArguments(L);
    // TScript's own InjectFunction does not take the function, so it runs before RunFunction
    // returns, and the coroutine keeps waiting at its yield.
    EXPECT_EQ(0, script.RunFunction(8, 0));
    EXPECT_EQ(8, Number(script, "argumentCount"));
    EXPECT_EQ(80, Number(script, "eighth"));
    EXPECT_TRUE(script.CoroutineActive(0));
}
