// The host's own operations and the native functions the dialog framework calls: the parent
// stack, window types, modal windows by id, texts, hot keys, posting and filling.
#include <lua.hpp>

#include "core/window/windowscriptmessage.h"
#include "windowscripttest.h"

using wintest::Lines;

TEST_F(WindowScriptTest, TheFrameworkDefinesItsConstantsAndGlobals) {
    struct Case {
        char const* name;
        char const* value;
    };
    Case const cases[] = {
        {"kHAlignRight", "2"},
        {"kVAlignCenter", "4"},
        {"kVAlignBottom", "8"},
        {"kRadio", "2"},
        {"kAllLayers", "-1"},
        {"kCenter", "80000"},
        {"kMax", "160000"},
        {"kDefault", "128"},
        {"kPushButtonAlignment", "5"},
        {"kRadioButtonAlignment", "4"},
        {"kToggleButtonAlignment", "5"},
        {"kCloseWindow", "1"},
        {"kModalClosed", "6"},
        {"kCommandOnly", "8"},
        {"kSliderPageDown", "12"},
        {"kUserMessageBase", "1000"},
        {"kCmdLine", "cmdline"},
        {"kGameVersion", "version"},
        {"kHiscoreLocalOnly", "hiscorelocal"},
        {"kHiscoreAnonymous", "hiscoreanon"},
        {"LUA_PATH", "?;../?;../../?"},
        {"gCurID", "100"},
        {"gBeginGroup", "0"},
    };
    // Global reads each value as text, so numbers and strings share one table.
    for (Case const& c : cases) EXPECT_EQ(c.value, Global(c.name)) << c.name;
    EXPECT_TRUE(IsNil("gReturnValue"));
    // ipairs stops at the first nil, so a missing global also lowers the count: without gParent
    // the loop would end after idtable with n = 1. Only seven empty tables give 7.
    Run("n = 0; for _, t in ipairs({idtable, gParent, gCurrentDefaultStyle, gClosedWindows, gCommandQueue, "
        "gMessageQueue, gDialogTable}) do if type(t) == 'table' and next(t) == nil then n = n + 1 end end");
    EXPECT_EQ(7, Number("n"));
    // Color takes parts from 0 to 255 and scales them, so 255 becomes 1 and 51 becomes 51 / 255 =
    // 0.2. FColor takes fractions as they are. Both add a fourth part of 1 when none is given.
    Run("c = Color(255, 0, 51); f = FColor(0.5, 1, 0)");
    Run("c1, c3, c4, f4 = c[1], c[3], c[4], f[4]");
    EXPECT_EQ(1, Number("c1"));
    EXPECT_DOUBLE_EQ(0.2, Number("c3"));
    EXPECT_EQ(1, Number("c4"));
    EXPECT_EQ(1, Number("f4"));
}

TEST_F(WindowScriptTest, ThePlatformAndGameStateFunctionsAreBound) {
    host.config["unused"] = "x";
    // The type names are joined into one text; an unbound function would show up as "nil" in its
    // place.
    Run("t = type(GetConfig) .. type(IsEnabled) .. type(GetState) .. type(_SetState) .. "
        "type(SetTopModalOnly)");
    EXPECT_EQ("functionfunctionfunctionfunctionfunction", Global("t"));
    Run("SetTopModalOnly(true)");
    // Only the top modal is drawn now: nothing but the screen root, which is the top.
    manager->InvalidateScreen();
    Turn();
    EXPECT_EQ(1, renderer.frames);
}

TEST_F(WindowScriptTest, PopWindowKeepsTheBottomEntryAndDestroyedWindowsLeaveTheStack) {
    EXPECT_EQ(1u, script->GetParentDepth());
    // The only entry is the screen root. Popping it would leave no current window to build in, so
    // the call changes nothing.
    Run("PopWindow()");
    EXPECT_EQ(1u, script->GetParentDepth());
    EXPECT_EQ(static_cast<TWindow*>(screen), script->GetCurrentWindow());

    auto* a = new wintest::TestWindow("a");
    auto* b = new wintest::TestWindow("b");
    screen->AdoptChild(a, false);
    a->AdoptChild(b, false);
    // With both windows pushed the stack holds three entries: the screen root, a and b.
    script->PushWindow(a);
    script->PushWindow(b);
    EXPECT_EQ(static_cast<TWindow*>(b), script->GetCurrentWindow());
    // A window deleted while it is on the stack leaves it (with its child).
    screen->OrphanChild(a);
    // a was detached first, so the screen keeps no pointer to it. Deleting it deletes its child b
    // as well, and the depth falls from 3 to 1 without any pop.
    delete a;
    EXPECT_EQ(static_cast<TWindow*>(screen), script->GetCurrentWindow());
    EXPECT_EQ(1u, script->GetParentDepth());
}

TEST_F(WindowScriptTest, RegisteringATypeTwiceKeepsTheLastIdAndOddNamesAreRefused) {
    script->AddWindowType("Thing", 12345);
    // The second registration replaces 12345; the Lua constructor of that name stays a function.
    script->AddWindowType("Thing", TPanel::ClassId());
    EXPECT_EQ(TPanel::ClassId(), script->GetWindowType("Thing"));
    Run("t = type(Thing)");
    EXPECT_EQ("function", Global("t"));
    // The constructor only marks its table and returns the command that builds the window.
    Run("desc = { name = 'x' }; cmd = Thing(desc); kind = type(cmd); tn = desc.typename");
    EXPECT_EQ("function", Global("kind"));
    EXPECT_EQ("Thing", Global("tn"));
    // No window exists yet, because the returned command has not been called.
    EXPECT_EQ(nullptr, screen->GetChildWindow("x", -1));

    // This name holds quotes, a bracket and spaces. It is refused with a log line and registers
    // nothing, so looking it up gives 0.
    script->AddWindowType("bad name'); os = nil --", TPanel::ClassId());
    EXPECT_TRUE(LogHas("Window type name refused"));
    EXPECT_EQ(0, script->GetWindowType("bad name'); os = nil --"));
}

TEST_F(WindowScriptTest, PushModalNamesItsModalByIdAndPopModalAcceptsTheId) {
    Run("id = PushModal('dialog'); depth = GetWindowDepth()");
    // The id is copied into a std::string, so it can still be compared after later scripts have
    // run.
    std::string id = Global("id");
    TModalWindow* modal = Top();
    ASSERT_NE(static_cast<TModalWindow*>(screen), modal);
    // The id is a text of eight characters that starts with a space, the same one the modal gives
    // for itself.
    EXPECT_EQ(8u, id.size());
    EXPECT_EQ(modal->GetIdText().c_str(), id);
    EXPECT_EQ(' ', id[0]);
    EXPECT_EQ(2, Number("depth"));
    EXPECT_EQ(static_cast<TWindow*>(modal), script->GetCurrentWindow());
    Run("m = CreateCloseMessage(); closeName = m.name; closeType = m.type");
    // A close message names its modal by putting the id in the message name; its type 1 is
    // kCloseWindow.
    EXPECT_EQ(id, Global("closeName"));
    EXPECT_EQ(1, Number("closeType"));
    // Popping by id has to undo both effects of PushModal: the modal on top and the entry on the
    // parent stack.
    Run("PopModal(id)");
    EXPECT_EQ(static_cast<TModalWindow*>(screen), Top());
    EXPECT_EQ(static_cast<TWindow*>(screen), script->GetCurrentWindow());
}

TEST_F(WindowScriptTest, ClearModalChildrenEmptiesTheTopModal) {
    // The modal is fitted while the 50 by 50 panel exists, so that clearing it has a size to reset
    // as well as a child to remove.
    Run("PushModal('dialog'); MakeDialog({ Panel({ name = 'p', w = 50, h = 50 }) }); DoFitToChildren()");
    TModalWindow* modal = Top();
    EXPECT_EQ(1u, modal->GetChildren().size());
    Run("ClearModalChildren()");
    EXPECT_TRUE(modal->GetChildren().empty());
    EXPECT_EQ(0, modal->GetWindowWidth());
    EXPECT_EQ(0, modal->GetWindowHeight());
}

TEST_F(WindowScriptTest, TagHotKeyUnderlinesTheKeyInTheLabel) {
    struct Case {
        char const* hotkey;
        char const* label;
        char const* tagged;
    };
    // The first match is underlined whatever its case, and the label keeps its own: "s" gives
    // <u>S</u>ave. For "Alt+S" only the key after the plus counts. A two-byte UTF-8 character is
    // wrapped whole, since tags between its bytes would break the text. An empty key, or one the
    // label lacks, changes nothing.
    Case const cases[] = {
        {"S", "Save", "<u>S</u>ave"},
        {"x", "Save", "Save"},
        {"", "Save", "Save"},
        {"s", "Save", "<u>S</u>ave"},
        {"Alt+S", "Save", "<u>S</u>ave"},
        {"v", "Save", "Sa<u>v</u>e"},
        {"\xc3\xa9", "Caf\xc3\xa9", "Caf<u>\xc3\xa9</u>"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(str(c.tagged), script->TagHotKey(c.hotkey, c.label, str())) << c.hotkey << " " << c.label;
    }
}

TEST_F(WindowScriptTest, StripKeyFromLabelReturnsTheLabelAndItsKey) {
    struct Case {
        char const* label;
        char const* stripped;
        char const* key;
    };
    // The & is removed and the character after it becomes the key, with an @ in front and its case
    // kept: "Sa&ve" gives "Save" and "@v". An & at the end, or before a character outside ASCII,
    // is removed too but yields no key.
    Case const cases[] = {
        {"&Quit", "Quit", "@Q"},
        {"Quit", "Quit", ""},
        {"Quit&", "Quit", ""},
        {"Sa&ve", "Save", "@v"},
        {"&\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9", ""},
    };
    lua_State* L = script->GetState();
    for (Case const& c : cases) {
        // The function is called through the C API because it returns two values: after the call
        // the label is at -2 and the key at -1.
        lua_getglobal(L, "StripKeyFromLabel");
        lua_pushstring(L, c.label);
        ASSERT_EQ(0, lua_pcall(L, 1, 2, 0));
        EXPECT_STREQ(c.stripped, lua_tostring(L, -2)) << c.label;
        EXPECT_STREQ(c.key, lua_tostring(L, -1)) << c.label;
        // The strings belong to Lua and are read before this pop, which also leaves the stack
        // level for the next case.
        lua_pop(L, 2);
    }
}

TEST_F(WindowScriptTest, GetStringOfAHashLabelIsTheLabelItself) {
    // A leading # marks literal text: it is cut off and the rest is returned without a lookup.
    Run("s = GetString('#Hello'); u = GetString('missing_label')");
    EXPECT_EQ("Hello", Global("s"));
    // Without a platform there is no string table: the label stands for itself.
    EXPECT_EQ("missing_label", Global("u"));
}

TEST_F(WindowScriptTest, RegisterHotkeyReachesTheTopModal) {
    // Only the first call has both a key and a name. The nil key and the missing name are ignored
    // without an error, so one entry remains.
    Run("PushModal('dialog'); RegisterHotkey('s', 'save'); RegisterHotkey(nil, 'none'); RegisterHotkey('x')");
    auto const& keys = Top()->GetHotkeys();
    ASSERT_EQ(1u, keys.size());
    EXPECT_EQ(str("save"), keys.begin()->second);
}

TEST_F(WindowScriptTest, PostMessageCarriesTheLuaObjectBackToTheScript) {
    Run("msg = CreateNamedMessage(kUserMessageBase + 1, 'hello'); PostMessage(msg)");
    // Posting only queues the message; nothing is delivered before the next turn.
    ASSERT_EQ(1u, manager->GetQueuedMessageCount());
    // The pointer is good only until the turn below delivers the message, so it is examined first.
    TMessage* queued = manager->GetQueuedMessages().front();
    EXPECT_NE(nullptr, TMessage::GetCast<TLuaMessageWrapper>(queued));
    // The carrier shows the type of the message it holds, 1000 + 1, so C++ code can read it
    // without going into Lua.
    EXPECT_EQ(1001, queued->GetType());
    // Nobody handles it: it reaches the script, which queues the very object posted.
    Turn();
    // The comparison is made in Lua on the object itself, and tostring turns the answer into text
    // that Global can read.
    Run("same = tostring(gMessageQueue[1] == msg)");
    EXPECT_EQ("true", Global("same"));

    // Posting what is no message, or to the parent of a modal that has none, posts nothing.
    Run("PostMessage(42); PostMessageToParent(CreateNamedMessage(0, 'up'))");
    EXPECT_EQ(0u, manager->GetQueuedMessageCount());
}

TEST_F(WindowScriptTest, PostMessageToParentTargetsTheWindowBelowTheTopModal) {
    Run("PushModal('dialog'); PostMessageToParent(CreateNamedMessage(kUserMessageBase, 'up'))");
    ASSERT_EQ(1u, manager->GetQueuedMessageCount());
    // The pushed modal lies directly above the screen root, so the root is the target.
    EXPECT_EQ(static_cast<TWindow*>(screen), manager->GetQueuedMessages().front()->GetTarget());
}

TEST_F(WindowScriptTest, FillRectClipsToTheScreenRoot) {
    // The rectangle is given as left, top, right, bottom. Left -5 becomes 0 and right 2000 becomes
    // 1024, the width of the screen; 10 and 20 already lie inside and stay.
    Run("FillRect({-5, 10, 2000, 20}, {1, 0, 0, 1})");
    ASSERT_EQ(1u, renderer.fills.size());
    EXPECT_EQ(0u, renderer.fills[0].left);
    EXPECT_EQ(10u, renderer.fills[0].top);
    EXPECT_EQ(1024u, renderer.fills[0].right);
    EXPECT_EQ(20u, renderer.fills[0].bottom);
    // The rectangle itself is cut to size; no clip is set on the renderer.
    EXPECT_TRUE(renderer.clips.empty());
    // Edges beyond any integer, or no number, stop at the screen's.
    Run("FillRect({-1e300, 0/0, 1e300, math.huge}, {1, 0, 0, 1})");
    ASSERT_EQ(2u, renderer.fills.size());
    // Each edge is limited on its own: -1e300 stops at 0, the NaN top becomes 0, 1e300 stops at
    // 1024 and infinity at 768.
    EXPECT_EQ(0u, renderer.fills[1].left);
    EXPECT_EQ(0u, renderer.fills[1].top);
    EXPECT_EQ(1024u, renderer.fills[1].right);
    EXPECT_EQ(768u, renderer.fills[1].bottom);
}

TEST_F(WindowScriptTest, SetFocusAndDestroyWindowFindWindowsFromTheCurrentOne) {
    Run("PushModal('dialog'); MakeDialog({ Panel({ name = 'field', w = 10, h = 10 }), "
        "Panel({ name = 'doomed', w = 10, h = 10 }) })");
    // Names are looked up from the current window, which PushModal has made the new modal.
    Run("SetFocus('field')");
    EXPECT_EQ(Top()->GetChildWindow("field", -1), manager->GetFocusWindow());
    Run("DestroyWindow('doomed')");
    // The window is out of the tree as soon as the call returns, while its deletion is only
    // checked after a turn. Code that still holds a pointer to it must not use it past that point.
    EXPECT_EQ(nullptr, Top()->GetChildWindow("doomed", -1));
    Turn();
    EXPECT_TRUE(std::find(wintest::gLog.begin(), wintest::gLog.end(), "doomed:deleted") !=
                wintest::gLog.end());
}
