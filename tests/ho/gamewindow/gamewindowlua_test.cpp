// The game window's Lua functions on the headless engine: the 93 names in the state each
// belongs to and nowhere else, the conversions of missing arguments, the results that are not
// passed on, and what happens to calls once the window that bound them is gone (they log and do
// nothing) or a later chapter has bound its own.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "base/blocksystem.h"
#include "base/telement.h"
#include "base/wiseguy.h"
#include "commander/supercommander.h"
#include "core/platform/platform.h"
#include "core/script/luatext.h"
#include "core/script/script.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "cursor/overlaycursor.h"
#include "frontend/settings.h"
#include "game/gamemanager.h"
#include "gamewindow/gamewindow.h"
#include "ho/support/gamedriver.h"
#include "hud/gui.h"
#include "scene/chapter.h"

namespace {

// Fixture for checking bindings from both sides. Run holds the engine and the singletons for the
// length of one test body, and Open and Destroy make and remove game windows inside it. Lua is
// then asked in two separate states: RunCommander and EvalCommander of the driver reach the
// commander's, EvalWindowScript reaches the window script's. A global defined in one is not
// visible in the other, so a test must pick the state that matches the function it calls.
class GameWindowLuaTest : public ::testing::Test {
protected:
    using TBody = std::function<void(TGameDriver&)>;

    // The body starts with no game window, so a test can look at the commander before the first
    // Open or open several windows. A fatal assertion inside the body returns from the body alone,
    // so the teardown after it still runs; a failure in OpenDisplay leaves the outer lambda before
    // the body is reached.
    void Run(TBody const& body) {
        game.RunEngine([&](TGameDriver& g) {
            ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
            OverlayCursor::Create(TPoint(1, 1));
            TSettings::CreateSettings()->CreateNewUser("Ann");
            SuperCommander::GetInstance();
            // Open passes this element by address. It is a member of the fixture, so it outlives
            // the windows opened during the run.
            element.mName = "ch1";
            element.mType = "chapter";
            element.mStartLevel = "hall";
            body(g);
            TWindowManager* windows = TWindowManager::GetInstance();
            // The top window is asked for again on each pass because every pop changes it. The
            // screen is itself a modal window at the bottom of the stack, so the loop stops there
            // instead of popping it.
            while (TModalWindow* top = windows->GetTopModalWindow()) {
                if (top == static_cast<TModalWindow*>(windows->GetScreen())) break;
                windows->PopModal(top->GetIdText());
            }
            // These turns run while the singletons still exist, so work the popped windows left
            // for later is done before the shutdowns below.
            g.Turns(2);
            TWiseGuy::Shutdown();
            TGameManager::Shutdown();
            SuperCommander::Shutdown();
            TSettings::DeleteSettings();
            OverlayCursor::ShutDown();
        });
    }

    // A game window started on a level of its own, as the game flow starts a chapter.
    gamewindow* Open() {
        // The level adopts the game window, so the returned pointer is only borrowed: it is good
        // until Destroy or until Run pops the level. The window is already in the pushed level
        // when it gets its chapter data, and the data has to come before Start. A second call puts
        // another level of the same name on top and leaves the first window alive.
        auto* level = new TModalWindow;
        level->SetName(element.mName);
        auto* window = new gamewindow;
        level->AdoptChild(window, false);
        TWindowManager::GetInstance()->PushModal(level);
        window->CInit();
        window->SendChapterData(&element);
        window->Start();
        return window;
    }

    // Destroying takes two steps: the first hands the window over for destruction, the second
    // clears such windows at once instead of at some later turn. A test can therefore call the
    // orphaned Lua functions on the very next line. The pointer is dead afterwards, while the
    // level that held the window stays until Run pops it.
    static void Destroy(gamewindow* window) {
        TWindowManager* windows = TWindowManager::GetInstance();
        windows->SafeDestroyWindow(window);
        windows->ClearDestroyedWindows();
    }

    // Evaluates an expression in the window script's state and gives its value as text. For
    // example, type(PauseAllSound) is run as return tostring(type(PauseAllSound)) and gives
    // "function" when bound; a nil value gives "nil".
    static std::string EvalWindowScript(std::string const& expression) {
        TWindowScript* script = TWindowManager::GetInstance()->GetScript();
        lua_State* L = script->GetState();
        int const before = lua_gettop(L);
        script->DoLuaString(("return tostring(" + expression + ")").c_str(), -1, 1);
        // A chunk that left nothing on the stack, as after an error, has no result to pop, so it
        // reads as an empty string. An expression whose value is an empty string looks the same to
        // the caller.
        if (lua_gettop(L) <= before) return std::string();
        return script->PopString().c_str();
    }

    TGameDriver game;
    tElement element;
};

// One row of the table below: a global's name and the one state it must be found in.
struct TBoundName {
    char const* name;
    bool commander;  // else the window script's state
};

// In the order they are bound.
TBoundName const kBoundNames[] = {
    {"SetZoom", true},
    {"SetScene", true},
    {"SetState", true},
    {"SetStateSilent", true},
    {"CheckItemInHand", true},
    {"IsItemInHand", true},
    {"ClearHand", true},
    {"GetItemInHand", true},
    {"IsGameFinishedBefore", true},
    {"GetRandomRange", true},
    {"GetHeroName", true},
    {"StopAnimation", true},
    {"StartAnimation", true},
    {"Wide_FX", true},
    {"Wide_FX_ResumeText", true},
    {"AddMessageBlock", true},
    {"RemoveMessageBlock", true},
    {"ShowActiveClueList", true},
    {"HideClueList", true},
    {"HideActiveClueList", true},
    {"SetRoomButtonsActive", true},
    {"SetRoomButtonActive", true},
    {"SetActiveClue", true},
    {"SetActiveClueHint", true},
    {"HideClueImage", true},
    {"RemoveClueHint", true},
    {"GuiActive", true},
    {"HintSystemActive", true},
    {"Lock", true},
    {"EnableHint", true},
    {"IsCardOpen", true},
    {"SetUnseen", true},
    {"SetUnseenNow", true},
    {"GetCardType", true},
    {"EnableShine", true},
    {"AllRooms", true},
    {"ShowAllRooms", true},
    {"OpenBag", true},
    {"IsItemInInventory", true},
    {"AddItemToInventory", true},
    {"RemoveObjectFromInventory", true},
    {"AllItems", true},
    {"ForceCloseBag", true},
    {"Puzzle", true},
    {"SetPicAlpha", true},
    {"ShowPic", true},
    {"HidePic", true},
    {"HideObjectAndDisableClickZone", true},
    {"SetClickZone", true},
    {"OnMouseClick", true},
    {"ShowMeTheMoney", true},
    {"SetCursorText", true},
    {"ZoomShow", true},
    {"ZoomForceClose", true},
    {"ShowAllClickZones", true},
    {"SetGlobalState", true},
    {"SetGlobalStateSilent", true},
    {"GetGlobalState", true},
    {"FlushGlobalState", true},
    {"FlushGlobalStates", true},
    {"DebugWrite_GlobalStates", true},
    {"TurnOffTrigger", true},
    {"CheckStr", true},
    {"AddProgress", true},
    {"GameScreenActive", true},
    {"PlayMusic", true},
    {"StopMusic", true},
    {"PauseMusic", true},
    {"PauseAmbient", true},
    {"PlaySound", true},
    {"SetPlayingSoundVolume", true},
    {"SetSoundVolume", true},
    {"PauseSound", true},
    {"PlayNamedSound", true},
    {"SetMusicVolume", true},
    {"PauseAllSound", false},
    {"PlayAmbient", true},
    {"InitAmbient", true},
    {"PlaySingleAmbient", true},
    {"StopAmbient", true},
    {"SetCursor", true},
    {"GetTextureWidth", true},
    {"GetTextureHeight", true},
    {"RunScript", true},
    {"CleanScripts", true},
    {"IsBlocked", true},
    {"AddBlock", true},
    {"RemoveBlock", true},
    {"GetBlockCount", true},
    {"ScriptQuitToMainMenu", false},
    {"SendToSuperCommander", false},
    {"GetThisString", true},
    {"ShowDialog", true},
};

}  // namespace

TEST_F(GameWindowLuaTest, EachFunctionIsBoundInItsStateOnly) {
    // Checked before the engine starts, so a row added or lost in the table stops the test at
    // once. A new binding needs both a row and a new count here.
    ASSERT_EQ(93u, std::size(kBoundNames));
    Run([&](TGameDriver& g) {
        Open();
        for (TBoundName const& bound : kBoundNames) {
            SCOPED_TRACE(bound.name);
            // Asking for the type of an undefined global is no error in Lua and gives "nil", so
            // one query serves both states. SetZoom must give "function" in the commander and
            // "nil" in the window script; PauseAllSound must give the reverse.
            std::string const query = std::string("type(") + bound.name + ")";
            EXPECT_EQ(bound.commander ? "function" : "nil", g.EvalCommander(query));
            // The dialog framework has a "SetState" of its own in the window script's state.
            if (std::string(bound.name) != "SetState") {
                EXPECT_EQ(bound.commander ? "nil" : "function", EvalWindowScript(query));
            }
        }
    });
}

TEST_F(GameWindowLuaTest, MissingArgumentsTakeTheirTypesDefaults) {
    Run([&](TGameDriver& g) {
        gamewindow* window = Open();
        TGui* gui = window->GetGui();
        // The check further down calls front() on the room buttons, which needs at least one to be
        // there.
        gui->AddRoomButton("study", "Study", "icon", true);

        // The missing value is stored as an empty string, which is not the same as an unset state:
        // 'door' now answers "" and ignores the fallback, while 'window', which was not set, still
        // answers with it.
        g.RunCommander("SetGlobalState('door')");
        EXPECT_STREQ("", window->GetChapter()->GetGlobalState("door", "unset").c_str());
        EXPECT_EQ("", g.EvalCommander("GetGlobalState('door', 'fallback')"));
        EXPECT_EQ("fallback", g.EvalCommander("GetGlobalState('window', 'fallback')"));

        // A missing flag counts as false, so naming the room alone switches its button off.
        g.RunCommander("SetRoomButtonActive('study')");
        EXPECT_FALSE(gui->GetRoomButtons().front().active);

        // Results come back as text, so the number 0 is compared as "0" and the boolean as "true".
        // An unknown picture measures 0 wide instead of raising an error.
        EXPECT_EQ("0", g.EvalCommander("GetRandomRange()"));
        EXPECT_EQ("true", g.EvalCommander("CheckStr()"));
        EXPECT_EQ("Lady", g.EvalCommander("GetHeroName()"));
        EXPECT_EQ("0", g.EvalCommander("GetTextureWidth('no_such_picture')"));
    });
}

TEST_F(GameWindowLuaTest, ResultsNotPassedOnAndCallsThatChangeNothing) {
    Run([&](TGameDriver& g) {
        gamewindow* window = Open();
        TGui* gui = window->GetGui();
        // The values are read before the call, so the test holds whatever the window starts with;
        // only the message block count is expected to be exactly 0.
        bool const active = gui->IsActive();
        bool const hints = gui->IsHintSystemActive();
        bool const buttons = gui->GetRoomButtonsActive();
        g.RunCommander("Lock('a', 'b', true)");
        EXPECT_EQ(active, gui->IsActive());
        EXPECT_EQ(hints, gui->IsHintSystemActive());
        EXPECT_EQ(buttons, gui->GetRoomButtonsActive());
        EXPECT_EQ(0, gui->GetMessageBlockCount());

        // The room's new blend mode stays with the program; the global has one name only.
        EXPECT_EQ("0", g.EvalCommander("select('#', ShowMeTheMoney())"));
        EXPECT_EQ("nil", g.EvalCommander("type(ToggleRoomBlend)"));
        // The stand-in sound system starts nothing for an unknown sound.
        EXPECT_EQ("false", g.EvalCommander("PlayNamedSound('me', 'no_such_sound', false)"));

        // Block counters of this window's chapter.
        g.RunCommander("AddBlock('gate'); AddBlock('gate'); RemoveBlock('gate')");
        // Blocks are counted, not just switched: two adds and one remove leave 2 - 1 = 1, and the
        // name stays blocked while the count is above zero. The C++ side below must see the same
        // counter.
        EXPECT_EQ("1", g.EvalCommander("GetBlockCount('gate')"));
        EXPECT_EQ("true", g.EvalCommander("IsBlocked('gate')"));
        EXPECT_EQ(1u, window->GetBlockSystem()->GetBlockCount("gate"));
    });
}

// "ShowDialog" hands the script's name to the dialog framework's DisplayDialog as it is: quotes,
// backslashes and line breaks in it stay text.
TEST_F(GameWindowLuaTest, ShowDialogHandsTheNameToTheDialogFrameworkAsItIs) {
    Run([&](TGameDriver& g) {
        Open();
        TWindowScript* script = TWindowManager::GetInstance()->GetScript();
        // Replaces the framework's function in the window script's state with one that records the
        // first entry of its argument table, so names are kept in call order and no dialog opens.
        script->DoLuaString(
            "shownDialogs = {}; function DisplayDialog(t) table.insert(shownDialogs, t[1]) end", -1, 0);
        // The second name mixes both kinds of quote, a backslash, a line break and the ]] that
        // would close a Lua long string, so simple wrapping in any of these would break it.
        // LuaQuoted only gets the name safely into the commander's call; the way from there to the
        // window script is what is tested.
        for (std::string const name : {"scripts/strip.lua", "it's \"x\"\\\n]]", ""}) {
            SCOPED_TRACE(name);
            g.RunCommander("ShowDialog(" + std::string(LuaQuoted(str(name.c_str()), '\'').c_str()) + ")");
            EXPECT_EQ(name, EvalWindowScript("shownDialogs[#shownDialogs]"));
        }
        // Inserting nil would not lengthen the list, so three entries for three calls show that
        // the empty name arrived as a string too.
        EXPECT_EQ("3", EvalWindowScript("#shownDialogs"));
    });
}

TEST_F(GameWindowLuaTest, FunctionsOfAGoneWindowLogAndDoNothing) {
    Run([&](TGameDriver& g) {
        gamewindow* window = Open();
        // Set while the window lives, so that the empty answer after its end can be told from the
        // stored 'open'.
        g.RunCommander("SetGlobalState('door', 'open')");
        Destroy(window);
        g.ClearLog();

        // A call as the script writes it, and the text of the neutral value it must give once the
        // window is gone.
        struct TDeadCall {
            char const* expression;
            char const* answer;
        };
        // The neutral answer depends on the result type: an empty string, false or 0.
        // GetGlobalState does not even return its fallback 'closed'. For functions without a
        // result, select('#', ...) counts what came back: 0 means nothing at all, whereas a
        // returned nil would count as 1.
        TDeadCall const calls[] = {
            {"GetGlobalState('door', 'closed')", ""}, {"IsBlocked('gate')", "false"},
            {"GetBlockCount('gate')", "0"},           {"IsCardOpen('card1')", "false"},
            {"select('#', SetScene('study'))", "0"},  {"select('#', GuiActive(false))", "0"},
        };
        for (TDeadCall const& call : calls) {
            SCOPED_TRACE(call.expression);
            EXPECT_EQ(call.answer, g.EvalCommander(call.expression));
        }
        EXPECT_NE(std::string::npos,
                  g.Log().find("SetScene called after its chapter's game window was destroyed"));

        // Cleared so that the messages looked for next can only come from the window script's
        // functions, not from the commander calls above.
        g.ClearLog();
        EXPECT_EQ("0", EvalWindowScript("select('#', PauseAllSound(true))"));
        EXPECT_EQ("0", EvalWindowScript("select('#', ScriptQuitToMainMenu())"));
        EXPECT_NE(std::string::npos, g.Log().find("PauseAllSound called after"));
        EXPECT_NE(std::string::npos, g.Log().find("ScriptQuitToMainMenu called after"));

        // Functions of singletons stay live.
        EXPECT_EQ("false", g.EvalCommander("IsItemInHand()"));
        EXPECT_EQ("function", EvalWindowScript("type(SendToSuperCommander)"));
    });
}

// "RunScript" and "CleanScripts" are the commander's own: a chapter binds them no second time,
// and they stay with the commander when its window goes.
TEST_F(GameWindowLuaTest, TheCommandersOwnFunctionsAreNotBoundAgain) {
    Run([&](TGameDriver& g) {
        // Keeps the two functions under other names before any chapter has bound anything. Lua
        // compares functions by identity, so the equality checks below would fail even for a new
        // binding that behaved the same.
        g.RunCommander("commanderRunScript, commanderCleanScripts = RunScript, CleanScripts");
        gamewindow* window = Open();
        EXPECT_EQ("true", g.EvalCommander("RunScript == commanderRunScript"));
        EXPECT_EQ("true", g.EvalCommander("CleanScripts == commanderCleanScripts"));
        Destroy(window);
        g.ClearLog();
        // The global set by the script shows that it really ran; a function that only logged would
        // leave it nil. The log check then rules out the message of a gone window.
        g.RunCommander("RunScript('ranAfterTheWindow = true')");
        EXPECT_EQ("true", g.EvalCommander("ranAfterTheWindow"));
        EXPECT_EQ(std::string::npos, g.Log().find("called after"));
    });
}

TEST_F(GameWindowLuaTest, AnOldWindowGoingLeavesTheNextChaptersFunctions) {
    Run([&](TGameDriver& g) {
        // Both windows stay alive and bind the same names in the same two states, so the later
        // binding is the one scripts reach. The chapters share one element, yet each keeps its own
        // global states.
        gamewindow* first = Open();
        gamewindow* second = Open();
        g.RunCommander("SetGlobalState('door', 'open'); AddBlock('gate')");
        EXPECT_STREQ("open", second->GetChapter()->GetGlobalState("door", "").c_str());
        EXPECT_STREQ("", first->GetChapter()->GetGlobalState("door", "").c_str());

        // The older window goes last in, first bound: its cleanup must not remove or disable names
        // that now belong to the second. The block counted before this still reads 1 afterwards,
        // and the window script's state is checked as well as the commander's.
        Destroy(first);
        g.ClearLog();
        g.RunCommander("SetGlobalState('lamp', 'lit')");
        EXPECT_STREQ("lit", second->GetChapter()->GetGlobalState("lamp", "").c_str());
        EXPECT_EQ("1", g.EvalCommander("GetBlockCount('gate')"));
        EXPECT_EQ("function", EvalWindowScript("type(PauseAllSound)"));
        EXPECT_EQ(std::string::npos, g.Log().find("called after"));
    });
}
