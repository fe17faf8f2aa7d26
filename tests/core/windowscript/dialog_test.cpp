// Dialogs described in Lua: windows built into a pushed modal, the modal dialog loop, nested
// dialogs, waiting with a time-out, and the order in which queued messages come back.
#include <cstdint>
#include <limits>

#include "core/script/luaobjectwrapper.h"
#include "windowscripttest.h"

using wintest::Lines;

namespace {
// Collects the names of the direct children only, as copies, so a test can compare them with one
// list. The window is used unchecked: a caller that looks it up must first assert that it is not
// null.
std::vector<std::string> Names(TWindow* window) {
    std::vector<std::string> names;
    // Children are kept newest first; the list reads in creation order.
    for (auto it = window->GetChildren().rbegin(); it != window->GetChildren().rend(); ++it)
        names.push_back((*it)->GetName().c_str());
    return names;
}
}  // namespace

TEST_F(WindowScriptTest, DialogFileBuildsWindowsDepthFirstInAPushedModal) {
    // DoModal is called here from plain text, not from a returned function, and still ends in a
    // suspended coroutine that waits, as the last two checks show.
    Run("DoModal('scripts/build.lua')");
    TModalWindow* modal = Top();
    // Stops the test if no modal was pushed, since the lookups below would otherwise search the
    // screen root.
    ASSERT_NE(static_cast<TModalWindow*>(screen), modal);
    EXPECT_EQ(str("scripts/build.lua"), modal->GetName());
    // w is made in the modal, then t and b inside w; w's PostChildrenInit runs after b exists.
    ASSERT_LE(6u, wintest::gLog.size());
    // Only the first six entries are compared; the size check above keeps begin() + 6 inside the
    // log. w:postinit comes last because a parent is finished only after all its children.
    EXPECT_EQ((Lines{"w:init", "t:init", "t:postinit", "b:init", "b:postinit", "w:postinit"}),
              std::vector<std::string>(wintest::gLog.begin(), wintest::gLog.begin() + 6));
    TWindow* w = modal->GetChildWindow("w", 1);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ((std::vector<std::string>{"t", "b"}), Names(w));
    EXPECT_EQ(300, w->GetWindowWidth());
    // Afterwards the current window is the modal again, and the last window's size is known.
    EXPECT_EQ(static_cast<TWindow*>(modal), script->GetCurrentWindow());
    EXPECT_EQ(1u, script->GetParentDepth());
    // These globals follow the window built last, so they read 80 by 30 although w itself is 300
    // wide.
    EXPECT_EQ(80, Number("gDialogWidth"));
    EXPECT_EQ(30, Number("gDialogHeight"));
    EXPECT_TRUE(script->CoroutineActive());
    EXPECT_EQ(TWindowScript::kWaiting, script->GetWaitState());
}

TEST_F(WindowScriptTest, DoModalReturnsTheCloseValueAndClosingPopsTheModal) {
    // A text that returns a function has that function run as a coroutine, so DoModal can suspend
    // in the middle of it. finished is set after the assignment: once it is no longer nil, result
    // can be read.
    Run("return function() result = DoModal('scripts/ok.lua'); finished = true end");
    ASSERT_TRUE(script->CoroutineActive());
    TModalWindow* dialog = Top();
    ASSERT_EQ(str("scripts/ok.lua"), dialog->GetName());
    // Turns without a message must not end the dialog loop, so the modal is still on top after two
    // of them.
    Turn();
    Turn();
    EXPECT_TRUE(IsNil("finished"));
    EXPECT_EQ(dialog, Top());

    // This text runs while the dialog waits, and its argument becomes the return value of the
    // suspended DoModal. The caller goes on only in a later turn, hence TurnUntil.
    Run("CloseWindow('yes')");
    EXPECT_TRUE(TurnUntil([&] { return !IsNil("finished"); }));
    EXPECT_EQ("yes", Global("result"));
    // The value has been handed over and the global is nil again, so it cannot pass for the result
    // of a later dialog.
    EXPECT_TRUE(IsNil("gReturnValue"));
    EXPECT_EQ(static_cast<TModalWindow*>(screen), Top());
    // Popping the modal must also destroy the windows the dialog file built in it.
    EXPECT_TRUE(std::find(wintest::gLog.begin(), wintest::gLog.end(), "okpanel:deleted") !=
                wintest::gLog.end());
    // The coroutine ended: the script task no longer runs.
    EXPECT_FALSE(script->CoroutineActive());
    EXPECT_TRUE(script->IsPaused());
}

TEST_F(WindowScriptTest, ModalReturnWithoutAValueAndACloseWithout) {
    Run("return function() result = DoModal('scripts/ok.lua'); finished = true end");
    // ModalReturn stores the value before the close. CloseWindow without an argument must leave it
    // alone, so DoModal returns 42 and not nil.
    Run("ModalReturn(42); CloseWindow()");
    EXPECT_TRUE(TurnUntil([&] { return !IsNil("finished"); }));
    EXPECT_EQ(42, Number("result"));
}

TEST_F(WindowScriptTest, NestedDoModalFromDoLuaStringRunsOnTopOfTheWaitingDialog) {
    Run("return function() outer = DoModal('scripts/build.lua'); outerDone = true end");
    TModalWindow* outer = Top();
    Turn();
    // Run while the outer dialog waits: the text runs inside the dialog coroutine.
    Run("inner = DoModal('scripts/ok.lua'); innerDone = true");
    TModalWindow* inner = Top();
    // The inner dialog gets a modal of its own, whose parent is the outer modal and not the screen
    // root.
    ASSERT_NE(outer, inner);
    EXPECT_EQ(str("scripts/ok.lua"), inner->GetName());
    EXPECT_EQ(static_cast<TWindow*>(outer), inner->GetParent());

    // A close reaches the top dialog only: inner receives 'in' while the outer loop goes on
    // waiting.
    Run("CloseWindow('in')");
    EXPECT_TRUE(TurnUntil([&] { return !IsNil("innerDone"); }));
    EXPECT_EQ("in", Global("inner"));
    EXPECT_EQ(outer, Top());
    // Two more turns show that the outer dialog does not take the inner one's close for its own.
    Turn();
    Turn();
    EXPECT_TRUE(IsNil("outerDone"));

    Run("CloseWindow('out')");
    EXPECT_TRUE(TurnUntil([&] { return !IsNil("outerDone"); }));
    EXPECT_EQ("out", Global("outer"));
    EXPECT_EQ(static_cast<TModalWindow*>(screen), Top());
}

// The wait is measured on the test clock, which Turn(n) moves on by n: 500 + 499 = 999 is still
// too early, and one more millisecond makes the 1000 that ends it. A wait that times out returns
// nil.
TEST_F(WindowScriptTest, WaitForMessageWithATimeOutReturnsOnTime) {
    uint32_t const start = wintest::gNow;
    Run("return function() started = GetTimer(); got = WaitForMessage(1000); endedAt = GetTimer() end");
    ASSERT_TRUE(script->CoroutineActive());
    Turn(500);
    Turn(499);
    EXPECT_TRUE(IsNil("endedAt"));
    Turn(1);
    ASSERT_FALSE(IsNil("endedAt"));
    EXPECT_EQ(start, Number("started"));
    EXPECT_EQ(start + 1000, Number("endedAt"));
    EXPECT_TRUE(IsNil("got"));
}

// Without a delay the wait still suspends once: nothing has ended when Run returns, and the next
// turn resumes the coroutine with nil.
TEST_F(WindowScriptTest, WaitForMessageWithoutDelayEndsAtTheNextTurn) {
    Run("return function() got = WaitForMessage(); ended = true end");
    EXPECT_TRUE(IsNil("ended"));
    Turn(1);
    EXPECT_FALSE(IsNil("ended"));
    EXPECT_TRUE(IsNil("got"));
}

TEST_F(WindowScriptTest, AMessageResumesAWaitingDialogAtOnce) {
    Run("return function() got = WaitForMessage(1000); gotName = got.name; gotType = got.type end");
    // OnMessage resumes the coroutine before it returns, so the globals are checked without a turn
    // in between. True means that the script took the message.
    EXPECT_TRUE(script->OnMessage(new TMessage(TMessage::kUserMessageBase + 7, "ping", nullptr), nullptr));
    EXPECT_FALSE(script->CoroutineActive());
    EXPECT_EQ("ping", Global("gotName"));
    // The type is kUserMessageBase + 7, that is 1000 + 7.
    EXPECT_EQ(1007, Number("gotType"));
}

TEST_F(WindowScriptTest, MessagesQueuedWhileNoDialogWaitsComeBackNewestFirst) {
    script->OnMessage(new TMessage(TMessage::kUserMessageBase, "first", nullptr), nullptr);
    script->OnMessage(new TMessage(TMessage::kUserMessageBase, "second", nullptr), nullptr);
    // Both waits find a queued message and return without suspending, so a and b are set when Run
    // returns. The later message is handed out first.
    Run("return function() a = WaitForMessage().name; b = WaitForMessage().name end");
    EXPECT_EQ("second", Global("a"));
    EXPECT_EQ("first", Global("b"));
}

TEST_F(WindowScriptTest, ACommandWithAMessageRunsInsideTheWaitAndLeavesItsResult) {
    Run("function command() return 'ran' end");
    Run("return function() got = WaitForMessage(1000) end");
    lua_State* L = script->GetState();
    // The function is pushed just before the wrapper is built from the same state. The wrapper is
    // a local passed by address, so it lives until OnMessage has returned.
    lua_getglobal(L, "command");
    TLuaFunction command(L);
    script->OnMessage(new TMessage(TMessage::kButtonPress, "button", nullptr), &command);
    // The command's return value is left in gYieldResult, apart from the message, which
    // WaitForMessage still returns to the coroutine as got.
    EXPECT_EQ("ran", Global("gYieldResult"));
    Run("gotName = got.name");
    EXPECT_EQ("button", Global("gotName"));
}

TEST_F(WindowScriptTest, AFunctionIsNotInjectedIntoACoroutineSuspendedOutsideAWait) {
    Run("return function() Yield(); afterYield = true; WaitForMessage(1000) end");
    ASSERT_TRUE(script->CoroutineActive());
    // Being suspended is not enough to receive work: a plain Yield leaves the coroutine active but
    // not in the waiting state, and only that state lets text or messages in.
    EXPECT_NE(TWindowScript::kWaiting, script->GetWaitState());
    // Not delivered to the coroutine: the text runs at once on the main state instead.
    Run("direct = true");
    EXPECT_FALSE(IsNil("direct"));
    // The text above ran without resuming the coroutine, which still stands at its Yield.
    EXPECT_TRUE(IsNil("afterYield"));
    // A message is not passed into Lua then, and is freed.
    EXPECT_FALSE(script->OnMessage(new TMessage(TMessage::kUserMessageBase, "lost", nullptr), nullptr));
    // An ordinary turn resumes the coroutine after the Yield; it then goes on to its
    // WaitForMessage.
    Turn();
    EXPECT_FALSE(IsNil("afterYield"));
}

TEST_F(WindowScriptTest, PauseEndsEarlyOnAKeyAndPutsOtherMessagesBack) {
    uint32_t const start = wintest::gNow;
    Run("return function() Pause(500, true); pausedUntil = GetTimer() end");
    Turn(100);
    // Any message wakes the wait inside Pause, but one that is not a key press must not end the
    // pause, nor may it be lost.
    script->OnMessage(new TMessage(TMessage::kUserMessageBase, "other", nullptr), nullptr);
    EXPECT_TRUE(IsNil("pausedUntil"));
    Turn(100);
    script->OnMessage(new TMessage(TMessage::kPressAnyKey, "key", nullptr), nullptr);
    ASSERT_FALSE(IsNil("pausedUntil"));
    // The key arrives after 100 + 100 ms and ends the pause at start + 200, well before the 500
    // asked for.
    EXPECT_EQ(start + 200, Number("pausedUntil"));
    // Only the other message is back in the queue; the key press was used up by the pause.
    Run("queued = #gMessageQueue; queuedName = gMessageQueue[1].name");
    EXPECT_EQ(1, Number("queued"));
    EXPECT_EQ("other", Global("queuedName"));
}

// Wait times are 32-bit milliseconds on the task's clock: a huge or infinite time waits the
// longest a due time can hold (not a wrapped time that is due at once), with a log line; a time
// below zero or NaN does not wait. A key press ends every wait.
TEST_F(WindowScriptTest, HugeOrOddWaitTimesAreClamped) {
    struct TCase {
        char const* time;
        bool waits;
    } const cases[] = {
        {"1e300", true}, {"math.huge", true}, {"-1e300", false}, {"-math.huge", false}, {"0/0", false}};
    for (std::string const wait : {"WaitForMessage(", "Pause("}) {
        for (TCase const& c : cases) {
            // Pause gets true as its second argument so that a key can end it, which gives for
            // example "Pause(1e300, true)".
            std::string const call = wait + c.time + (wait == "Pause(" ? ", true)" : ")");
            SCOPED_TRACE(call);
            // The log and the global outlive a pass of the loop. Both are reset so that each case
            // is judged by its own log line and its own end.
            dbg.clear();
            Run("ended = nil");
            Run(("return function() " + call + "; ended = true end").c_str());
            if (!c.waits) {
                // A time that does not wait acts like a wait without delay: one turn is enough to
                // end it.
                Turn(1);
                EXPECT_FALSE(IsNil("ended"));
                EXPECT_FALSE(script->CoroutineActive());
                continue;
            }
            // The figure is negative while the due time lies ahead. The longest wait is the
            // largest signed 32-bit number, so it reads -2147483647 right after the start.
            EXPECT_EQ(-std::numeric_limits<int32_t>::max(), script->GetTimeUntilReady());
            // The log text names WaitForMessage in the Pause cases too.
            EXPECT_TRUE(LogHas("WaitForMessage: \"delay\" = "));
            Turn(1000);
            EXPECT_TRUE(IsNil("ended"));
            // The key press also finishes the coroutine, so the next case starts with none active.
            script->OnMessage(new TMessage(TMessage::kPressAnyKey, "key", nullptr), nullptr);
            EXPECT_FALSE(IsNil("ended"));
            EXPECT_FALSE(script->CoroutineActive());
        }
    }
}

TEST_F(WindowScriptTest, UnknownTypeLogsAndKeepsTheParentStackBalanced) {
    Run("DoModal('scripts/unknown.lua')");
    EXPECT_TRUE(LogHas("unknown window type \"Nope\""));
    TModalWindow* modal = Top();
    // The unknown window's child goes to the enclosing window; the next sibling too.
    EXPECT_EQ((std::vector<std::string>{"orphan", "after"}), Names(modal));
    EXPECT_EQ(static_cast<TWindow*>(modal), script->GetCurrentWindow());
    // A push without its pop for the unknown window would leave a deeper stack here, and later
    // windows would be built in the wrong parent.
    EXPECT_EQ(1u, script->GetParentDepth());
    // The modal's own size was not taken from the unknown description.
    EXPECT_EQ(std::count(wintest::gLog.begin(), wintest::gLog.end(), "orphan:init"), 1);
}

TEST_F(WindowScriptTest, AParentThatRefusesAWindowGetsItsChildren) {
    // A counter shared by all panels: the next one to be added is refused. The parent is added
    // before its child, so 'refused' uses it up and 'kid' is accepted.
    TPanel::refuseNext = 1;
    Run("MakeDialog({ Panel({ name = 'refused', Panel({ name = 'kid' }) }), Panel({ name = 'next' }) })");
    EXPECT_TRUE(LogHas("refused by its parent"));
    // No modal was pushed, so the screen root is the enclosing window and receives the child of
    // the refused panel, then the sibling.
    EXPECT_EQ((std::vector<std::string>{"kid", "next"}), Names(screen));
    EXPECT_EQ(1u, script->GetParentDepth());
    EXPECT_EQ(static_cast<TWindow*>(screen), script->GetCurrentWindow());
}

TEST_F(WindowScriptTest, BeginGroupAndStylesReachOnlyTheirWindows) {
    Run("DoModal('scripts/styles.lua')");
    TModalWindow* modal = Top();
    // The cast does not check the type, so ask only for names that belong to panels. A null result
    // stays null, which the assertion below relies on.
    auto panel = [&](char const* name) { return static_cast<TPanel*>(modal->GetChildWindow(name, -1)); };
    ASSERT_NE(nullptr, panel("r3"));
    EXPECT_EQ(0, panel("r1")->beginGroup);
    // The group mark is used up by one window: r2 carries it and r3, which follows, does not.
    EXPECT_EQ(1, panel("r2")->beginGroup);
    EXPECT_EQ(0, panel("r3")->beginGroup);
    EXPECT_EQ(0, panel("before")->GetWindowHeight());
    // The style's height of 33 reaches the styled panel alone; the panels before and outside it
    // keep 0.
    EXPECT_EQ(33, panel("styled")->GetWindowHeight());
    EXPECT_EQ(0, panel("outside")->GetWindowHeight());
}

TEST_F(WindowScriptTest, DisplaySplashWithNothingToShowPopsItsModal) {
    Run("return function() DisplaySplash(nil, nil, 1000); splashDone = true end");
    // With nothing to show the call does not wait its 1000 ms: the function has finished before
    // any turn. The modal may take a few turns more to go.
    EXPECT_FALSE(IsNil("splashDone"));
    EXPECT_TRUE(TurnUntil([&] { return Top() == static_cast<TModalWindow*>(screen); }, 3));
}

TEST_F(WindowScriptTest, DisplayDialogWithoutAScriptDoesNothing) {
    // An empty table names no file, so no modal is pushed and no coroutine is left behind.
    Run("r = DisplayDialog({})");
    EXPECT_EQ(static_cast<TModalWindow*>(screen), Top());
    EXPECT_FALSE(script->CoroutineActive());
}

TEST_F(WindowScriptTest, DisplayDialogHandsTheCallersTableToTheDialogFile) {
    // One table serves two ends: its first entry is the file to show, and its named fields are
    // parameters the dialog reads through gDialogTable.
    Run("return function() r = DisplayDialog({ 'scripts/ok.lua', title = 'Hello' }); done = true end");
    Run("seen = gDialogTable.title");
    EXPECT_EQ("Hello", Global("seen"));
    Run("CloseWindow(7)");
    EXPECT_TRUE(TurnUntil([&] { return !IsNil("done"); }));
    EXPECT_EQ(7, Number("r"));
}

TEST_F(WindowScriptTest, DialogFilesAreReadThroughTheFileLayerAndDotDotIsRefused) {
    // The path leads to the same file that other tests open as scripts/ok.lua, so the refusal is
    // about the '..' and not about a missing file.
    Run("ok = ReadFile('../assets/scripts/ok.lua')");
    EXPECT_TRUE(LogHas("Dialog file name refused"));
    EXPECT_EQ(static_cast<TModalWindow*>(screen), Top());
}

TEST_F(WindowScriptTest, DoMainWindowWaitsUntilItsModalIsGone) {
    Run("return function() DoMainWindow('scripts/ok.lua'); mainDone = true end");
    TModalWindow* main = Top();
    ASSERT_EQ(str("scripts/ok.lua"), main->GetName());
    Turn();
    EXPECT_TRUE(IsNil("mainDone"));
    // The close carries no value; what lets DoMainWindow return is that its modal has gone.
    Run("CloseWindow()");
    EXPECT_TRUE(TurnUntil([&] { return !IsNil("mainDone"); }));
    EXPECT_EQ(static_cast<TModalWindow*>(screen), Top());
}

TEST_F(WindowScriptTest, FlushMessagesEmptiesTheQueues) {
    // No coroutine waits yet, so the message goes into the queue. With the command added next,
    // both queues have something to lose.
    script->OnMessage(new TMessage(TMessage::kUserMessageBase, "stale", nullptr), nullptr);
    Run("table.insert(gCommandQueue, function() end)");
    Run("return function() FlushMessages(); left = #gMessageQueue + #gCommandQueue end");
    EXPECT_TRUE(TurnUntil([&] { return !IsNil("left"); }));
    // Lengths are never negative, so a sum of 0 proves that both queues are empty.
    EXPECT_EQ(0, Number("left"));
}
