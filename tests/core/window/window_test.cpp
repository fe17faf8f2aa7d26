/*
 * Exercises windows from the bottom up: type identity and casts, the parent and child tree,
 * geometry and style placement, then the routing of mouse, key and character events. The identity,
 * tree, geometry and style tests work on bare windows without the fixture. The others push dialogs
 * on the fixture's manager and send platform events, which go to the window under the point or to
 * the focus window and climb to the parents until a handler claims them. Test windows log what
 * reaches them in their own coordinates, and their handles set names the events they claim.
 */
#include <gtest/gtest.h>

#include "core/script/luaapi.h"
#include "core/script/luatable.h"
#include "core/window/windowspider.h"
#include "core/window/windowstyle.h"
#include "windowtestsupport.h"

using namespace wintest;

namespace {

// Gives the message casts a derived kind to tell apart from a plain TMessage, with its identity
// supplied by the macro.
class TMarkedMessage : public TMessage {
    VELMORA_IDENTITY(TMarkedMessage, TMessage)

public:
    TMarkedMessage() : TMessage(0, "marked", nullptr) {}
};

}  // namespace

TEST(WindowIdentity, KindsCastsAndFactories) {
    TWindow plain;
    TScreen screen;
    EXPECT_STREQ("TWindow", plain.GetTypeName());
    EXPECT_STREQ("TModalWindow", TModalWindow().GetTypeName());
    EXPECT_STREQ("TScreen", screen.GetTypeName());
    EXPECT_TRUE(screen.IsKindOf(TScreen::ClassId()));
    EXPECT_TRUE(screen.IsKindOf(TModalWindow::ClassId()));
    EXPECT_TRUE(screen.IsKindOf(TWindow::ClassId()));
    EXPECT_FALSE(plain.IsKindOf(TModalWindow::ClassId()));
    EXPECT_EQ(nullptr, plain.GetCast<TModalWindow>());
    EXPECT_EQ(&screen, screen.GetCast<TModalWindow>());
    // The static form of the cast accepts a null pointer and returns null, so callers need no
    // check of their own first.
    EXPECT_EQ(nullptr, TWindow::GetCast<TModalWindow>(nullptr));
    EXPECT_NE(TWindow::ClassId(), TModalWindow::ClassId());

    // The caller owns what the factory returns, hence the unique_ptr.
    std::unique_ptr<TWindow> made(TWindow::CreateFromId(TWindow::ClassId()));
    ASSERT_NE(nullptr, made);
    EXPECT_STREQ("TWindow", made->GetTypeName());
    // Modal windows and the screen root have no factory.
    EXPECT_EQ(nullptr, TWindow::CreateFromId(TModalWindow::ClassId()));
    EXPECT_EQ(nullptr, TWindow::CreateFromId(TScreen::ClassId()));

    TMessage message(0, "plain", nullptr);
    TMarkedMessage marked;
    EXPECT_EQ(nullptr, message.GetCast<TMarkedMessage>());
    EXPECT_EQ(&marked, marked.GetCast<TMarkedMessage>());
    EXPECT_EQ(nullptr, TMessage::GetCast<TMarkedMessage>(nullptr));
    EXPECT_STREQ("TMarkedMessage", marked.GetTypeName());
}

TEST(WindowIdentity, IdTextIsEightCharacters) {
    // Ids are written in lower-case hexadecimal and padded on the left with spaces: 42 is 2 * 16 +
    // 10, so "2a" after six spaces.
    EXPECT_STREQ("      2a", TWindow::IdText(42).c_str());
    EXPECT_STREQ("      ff", TWindow::IdText(255).c_str());
    EXPECT_STREQ("       a", TWindow::IdText(10).c_str());
    TWindow a;
    TWindow b;
    // Ids count up by one per window, so this holds only while no other window is created between
    // the two.
    EXPECT_EQ(a.GetWindowId() + 1, b.GetWindowId());
}

TEST(WindowTree, AdoptOrphanAndLookup) {
    TWindow root;
    auto* older = new TestWindow("older");
    auto* newer = new TestWindow("newer");
    auto* inner = new TestWindow("inner");
    EXPECT_TRUE(root.AdoptChild(older, true));
    EXPECT_TRUE(root.AdoptChild(newer, true));
    newer->AdoptChild(inner, false);
    ASSERT_EQ(2u, root.GetChildren().size());
    EXPECT_EQ(newer, root.GetChildren().front());  // newest first
    EXPECT_EQ(inner, root.GetChildWindow("inner", -1));
    // The second argument limits the depth: 1 reaches direct children only, 2 also their children,
    // and -1 sets no limit. The inner window sits two levels down.
    EXPECT_EQ(nullptr, root.GetChildWindow("inner", 1));
    EXPECT_EQ(inner, root.GetChildWindow("inner", 2));

    // Orphaning hands the window back to the caller, which must then delete it.
    root.OrphanChild(older);
    EXPECT_EQ(nullptr, older->GetParent());
    EXPECT_EQ(1u, root.GetChildren().size());
    delete older;

    // A deleted window leaves its parent's list.
    delete inner;
    EXPECT_TRUE(newer->GetChildren().empty());
}

TEST(WindowTree, RefusedAdoptionLeavesTheTreeUnchanged) {
    // The second argument of AdoptChild decides whether this answer counts: with true the refusal
    // undoes the adoption, with false the child goes in regardless.
    struct Refuser : TWindow {
        bool OnNewParent() override { return false; }
    };
    TWindow root;
    Refuser child;
    EXPECT_FALSE(root.AdoptChild(&child, true));
    EXPECT_TRUE(root.GetChildren().empty());
    EXPECT_EQ(nullptr, child.GetParent());
    EXPECT_TRUE(root.AdoptChild(&child, false));
    root.OrphanChild(&child);
}

TEST(WindowTree, SpiderMayOrphanWindowsMidWalk) {
    TWindow root;
    auto* a = new TestWindow("a");
    auto* b = new TestWindow("b");
    auto* c = new TestWindow("c");
    root.AdoptChild(a, false);
    root.AdoptChild(b, false);
    root.AdoptChild(c, false);  // list: c, b, a
    struct Remover : TWindowSpider {
        TWindow* root;
        TWindow* victim;
        std::vector<std::string> seen;
        bool Process(TWindow* w) override {
            seen.push_back(w->GetName().c_str());
            // Runs on the first visit only, while the walk stands at "c" and "b" is the next in
            // the list. The walk must then go on to "a" without touching the deleted window.
            if (victim) {
                root->OrphanChild(victim);
                delete victim;
                victim = nullptr;
            }
            return true;
        }
    } spider;
    spider.root = &root;
    spider.victim = b;
    root.ForEachChild(&spider, false);
    EXPECT_EQ((Lines{"c", "a"}), spider.seen);
}

TEST(WindowGeometry, FitToChildrenAndFlags) {
    TWindow parent;
    parent.SetWindowSize(100, 100);
    auto* child = new TestWindow("child", TRect(50, 20, 150, 80));
    parent.AdoptChild(child, false);
    // The child's right edge at 150 lies beyond the parent's width of 100, so the width grows. Its
    // bottom edge at 80 is within the height, which stays at 100: fitting does not shrink a
    // window.
    parent.FitToChildren();
    EXPECT_EQ(150, parent.GetWindowWidth());
    EXPECT_EQ(100, parent.GetWindowHeight());

    TRect screenRect;
    child->GetWindowRect(&screenRect);
    EXPECT_EQ(TRect(50, 20, 150, 80), screenRect);
    TPoint p(60, 30);
    child->ScreenToClient(&p);
    // The child starts at (50, 20), so screen point (60, 30) becomes (10, 10).
    EXPECT_EQ(TPoint(10, 10), p);

    TModalWindow modal;
    // A modal keeps its modal and focus-taking flags whatever is set, while visibility can be
    // cleared.
    modal.SetFlags(0);
    EXPECT_TRUE(modal.HasFlag(TWindow::kModal));
    EXPECT_TRUE(modal.HasFlag(TWindow::kTakesFocus));
    EXPECT_FALSE(modal.HasFlag(TWindow::kVisible));
}

TEST(WindowGeometry, PlacementFromStyleNumbers) {
    struct Case {
        int x, y, w, h, align;
        TRect expected;
    };
    // All cases sit in a parent of 1024 by 768. Centring a width of 200 gives (1024 - 200) / 2 =
    // 412, counting from the far edge gives 1024 - 200 = 824, and a stretch with a margin of 14
    // ends at 1010. With align -1 an x of -50 means 1024 - 50 = 974, but with align 0 it stays at
    // -50.
    Case const cases[] = {
        {80000, 0, 200, 10, -1, TRect(412, 0, 612, 10)},          // centred
        {160000 - 200, 0, 200, 10, -1, TRect(824, 0, 1024, 10)},  // from the far edge
        {10, 0, 160000, 10, -1, TRect(10, 0, 1024, 10)},          // stretched to the far edge
        {10, 0, 160000 - 14, 10, -1, TRect(10, 0, 1010, 10)},     // stretched with a margin
        {512, 0, 200, 10, 1, TRect(412, 0, 612, 10)},             // x names the centre
        {-50, 0, 100, 10, 0, TRect(-50, 0, 50, 10)},              // explicit: no counting from the right
        {-50, 0, 100, 10, -1, TRect(974, 0, 1074, 10)},           // counted from the right edge
        {1024, 0, 100, 10, 2, TRect(924, 0, 1024, 10)},           // x names the far edge
        {0, 80000, 10, 100, -1, TRect(0, 334, 10, 434)},          // centred vertically
        {80000, 0, 160000, 10, -1, TRect(0, 0, 1024, 10)},        // centred stretch
        {500, 0, -100, 10, -1, TRect(400, 0, 500, 10)},           // backwards: ends at x
    };
    for (Case const& c : cases) {
        // Each case needs a fresh window, because SizeAndPosition leaves a place that is already
        // set as it is.
        TWindow parent;
        parent.SetWindowSize(1024, 768);
        auto* child = new TWindow();
        parent.AdoptChild(child, false);
        child->SizeAndPosition(c.x, c.y, c.w, c.h, c.align);
        EXPECT_EQ(c.expected, child->GetRect()) << "x=" << c.x << " w=" << c.w << " align=" << c.align;
    }
}

TEST(WindowGeometry, PlacementKeepsWhatTheFirstPassSet) {
    TWindow parent;
    parent.SetWindowSize(1024, 768);
    auto* child = new TWindow();
    parent.AdoptChild(child, false);
    child->SizeAndPosition(30, 40, 100, 50, -1);
    // All four numbers differ from the first call, yet neither the position nor the size changes.
    child->SizeAndPosition(300, 400, 500, 500, -1);
    EXPECT_EQ(TRect(30, 40, 130, 90), child->GetRect());

    // A parent of no width cannot resolve a centred position yet.
    TWindow empty;
    auto* pending = new TWindow();
    empty.AdoptChild(pending, false);
    // Centring in a width of 0 would give x = -50. The rectangle stays empty instead, so a later
    // pass can still place the window.
    pending->SizeAndPosition(80000, 0, 100, 10, -1);
    EXPECT_EQ(TRect(), pending->GetRect());
}

TEST_F(WindowTest, ClickFallsThroughNewerToOlderSiblingThenParent) {
    TestModal* dialog = Push("dialog", TRect(100, 100, 500, 400));
    auto* panel = new TestWindow("panel", TRect(0, 0, 400, 300));
    auto* older = new TestWindow("older", TRect(10, 10, 110, 110));
    auto* olderChild = new TestWindow("olderChild", TRect(5, 5, 50, 50));
    auto* newer = new TestWindow("newer", TRect(20, 20, 120, 120));
    auto* newerChild = new TestWindow("newerChild", TRect(0, 0, 40, 40));
    dialog->AdoptChild(panel, false);
    panel->AdoptChild(older, false);
    older->AdoptChild(olderChild, false);
    panel->AdoptChild(newer, false);
    newer->AdoptChild(newerChild, false);

    // Screen (130, 130) is panel (30, 30): in newer's child, and in older's child too.
    Send(Ev(5, 130, 130));
    // No window claims the press, so all of them log it. The point is reduced by each origin on
    // the way down: panel (30, 30), older (20, 20) after its offset of 10, olderChild (15, 15)
    // after a further 5.
    EXPECT_EQ((Lines{"newerChild:down@10,10", "newer:down@10,10", "olderChild:down@15,15", "older:down@20,20",
                     "panel:down@30,30", "dialog:down@30,30"}),
              TakeLog());

    // The older sibling takes it: nothing reaches the parent.
    older->handles.insert("down");
    Send(Ev(5, 130, 130));
    EXPECT_EQ(
        (Lines{"newerChild:down@10,10", "newer:down@10,10", "olderChild:down@15,15", "older:down@20,20"}),
        TakeLog());
}

TEST_F(WindowTest, ExtendedMouseEventsCarryTheirCode) {
    TestModal* dialog = Push("dialog", TRect(0, 0, 400, 400));
    auto* list = new TestWindow("list", TRect(10, 10, 110, 110));
    dialog->AdoptChild(list, false);
    // Entries match the logged text without its coordinates. The claim keeps the event from
    // climbing on to the dialog.
    list->handles.insert("ext 6");
    Send(Ev(6, 20, 30, TPlatform::kWheelAway));
    EXPECT_EQ((Lines{"list:ext 6@10,20"}), TakeLog());
}

// Each event type reaches its own handler, and the point types fall through to the parent in
// the parent's coordinates while the other types keep their point as it was.
TEST_F(WindowTest, EachEventTypeReachesItsHandlerAndFallsThroughToTheParent) {
    TestModal* dialog = Push("dialog", TRect(100, 100, 500, 400));
    auto* panel = new TestWindow("panel", TRect(10, 10, 310, 210));
    auto* inner = new TestWindow("inner", TRect(10, 10, 110, 110));
    dialog->AdoptChild(panel, false);
    panel->AdoptChild(inner, false);
    // The panel claims every event in the table and the inner window none, so each one must show
    // up at both and then stop short of the dialog.
    panel->handles = {"down", "ext 6", "up", "move", "hover", "keydown A", "keyup A", "char A", "utf8 A"};

    struct Case {
        int type;
        int code;
        Lines seen;
    };
    // Screen (130, 130) is inner (10, 10) and panel (20, 20).
    Case const cases[] = {
        {5, 0, {"inner:down@10,10", "panel:down@20,20"}},
        {6, TPlatform::kWheelAway, {"inner:ext 6@10,10", "panel:ext 6@20,20"}},
        {7, 0, {"inner:up@10,10", "panel:up@20,20"}},
        {8, 0, {"inner:move@10,10", "panel:move@20,20"}},
        {10, 0, {"inner:hover@10,10", "panel:hover@20,20"}},
        {11, 'A', {"inner:keydown A", "panel:keydown A"}},
        {12, 'A', {"inner:keyup A", "panel:keyup A"}},
        {13, 'A', {"inner:char A", "panel:char A"}},
        {14, 'A', {"inner:utf8 A", "inner:char A", "panel:utf8 A"}},
    };
    // In the last case the inner window declines the UTF-8 form, is offered the same character
    // through OnChar and declines again. The panel then claims the UTF-8 form, so it gets no
    // OnChar call.
    for (Case const& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        manager->SetFocusWindow(inner);  // a press hands the focus to the dialog
        TakeLog();
        Send(Ev(c.type, 130, 130, c.code));
        EXPECT_EQ(c.seen, TakeLog());
    }

    // Types without a window handler reach none of the windows.
    for (int type : {2, 3, 4, 9, 16, 17, 18, 19}) {
        SCOPED_TRACE("type " + std::to_string(type));
        Send(Ev(type, 130, 130, 'A'));
        EXPECT_EQ(Lines{}, TakeLog());
    }
}

TEST_F(WindowTest, ClickOutsideADialogGoesToTheDialogOnly) {
    auto* below = new TestWindow("below", TRect(0, 0, 1024, 768));
    screen->AdoptChild(below, false);
    TestModal* dialog = Push("dialog", TRect(100, 100, 200, 200));
    (void)dialog;
    // The point lies inside "below" but outside the dialog. The top modal takes it all the same,
    // with negative client coordinates: 10 - 100 = -90.
    Send(Ev(5, 10, 10));
    EXPECT_EQ((Lines{"dialog:down@-90,-90"}), TakeLog());
}

TEST_F(WindowTest, HiddenParentHidesItsChildrenFromHits) {
    TestModal* dialog = Push("dialog", TRect(0, 0, 400, 400));
    auto* parent = new TestWindow("parent", TRect(0, 0, 100, 100));
    auto* child = new TestWindow("child", TRect(0, 0, 50, 50));
    dialog->AdoptChild(parent, false);
    parent->AdoptChild(child, false);
    // Only the parent's flag is cleared. The child keeps its own, so a hit test has to ask
    // IsShown, which takes the ancestors into account, and not the flag alone.
    parent->SetFlags(parent->GetFlags() & ~TWindow::kVisible);
    EXPECT_TRUE(child->HasFlag(TWindow::kVisible));
    EXPECT_FALSE(child->IsShown());
    EXPECT_EQ(dialog, dialog->ChildWindowFromPoint(TPoint(10, 10), -1));
}

TEST_F(WindowTest, MouseDownGivesFocusToTheFocusTakerEvenWhenItDeclines) {
    struct Edit : TestWindow {
        Edit() : TestWindow("edit", TRect(10, 10, 110, 40)) { mFlags |= kTakesFocus; }
    };
    TestModal* dialog = Push("dialog", TRect(0, 0, 400, 400));
    auto* edit = new Edit();
    dialog->AdoptChild(edit, false);
    // The edit window has no entry in handles, so it declines the press and still receives the
    // focus.
    Send(Ev(5, 20, 20));
    EXPECT_EQ(edit, manager->GetFocusWindow());

    // Key events then go to the focus window.
    TakeLog();
    edit->handles.insert("keydown x");
    Send(Ev(11, 0, 0, 'x'));
    EXPECT_EQ((Lines{"edit:keydown x"}), TakeLog());
}

// A press whose handler opens a dialog leaves the focus with that dialog, not with the window
// pressed below it.
TEST_F(WindowTest, APressThatOpensADialogLeavesTheFocusWithIt) {
    struct Opener : TestWindow {
        Opener() : TestWindow("opener", TRect(10, 10, 110, 40)) { mFlags |= kTakesFocus; }
        // The dialog is pushed while the press is still being handled. The manager owns it from
        // then on, and the opener keeps just a plain pointer for the check below.
        bool OnMouseDown(TPoint const& point) override {
            TestWindow::OnMouseDown(point);
            opened = new TModalWindow();
            TWindowManager::GetInstance()->PushModal(opened);
            return true;
        }
        TModalWindow* opened = nullptr;
    };
    TestModal* dialog = Push("dialog", TRect(0, 0, 400, 400));
    auto* opener = new Opener();
    dialog->AdoptChild(opener, false);
    // Were the focus given to the opener after its handler returned, it would be taken away from
    // the dialog that has just opened.
    Send(Ev(5, 20, 20));
    ASSERT_NE(nullptr, opener->opened);
    EXPECT_EQ(opener->opened, manager->GetFocusWindow());
}

TEST_F(WindowTest, CharactersUnicodeAndTheSwallowedCharacter) {
    TestModal* dialog = Push("dialog", TRect(0, 0, 400, 400));
    auto* edit = new TestWindow("edit", TRect(0, 0, 10, 10));
    dialog->AdoptChild(edit, false);
    manager->SetFocusWindow(edit);
    edit->handles.insert("char q");

    // 0xE9 needs two bytes, C3 A9, which is too long for the single character that OnChar takes.
    Send(Ev(14, 0, 0, 0xE9));  // two bytes in UTF-8: never offered to OnChar
    Send(Ev(14, 0, 0, 'q'));   // one byte: OnChar after OnUTF8Char declines
    EXPECT_EQ((Lines{"edit:utf8 \xC3\xA9", "edit:utf8 q", "edit:char q"}), TakeLog());

    // The flag swallows one character and is then cleared, so of the two sent only the second is
    // logged.
    gIgnoreNextChar = true;
    Send(Ev(13, 0, 0, 'q'));
    Send(Ev(13, 0, 0, 'q'));
    EXPECT_EQ((Lines{"edit:char q"}), TakeLog());
}

TEST_F(WindowTest, UnhandledKeyAndMouseUpAtTheModalPostPressAnyKey) {
    manager->AttachWindowScript(&script);
    Push("dialog", TRect(0, 0, 400, 400));
    TakeLog();
    // The dialog claims neither event, so each turns into a message of type 4, "raw:" with the
    // character for the key and "mouse:up" for the button. The dialog sees the message first, and
    // once it declines, the attached script gets it.
    Send(Ev(11, 0, 0, 'a'));
    Send(Ev(7, 5, 5));
    EXPECT_EQ(
        (Lines{"dialog:msg 4 raw:a", "script:msg 4 raw:a", "dialog:msg 4 mouse:up", "script:msg 4 mouse:up"}),
        TakeLog());

    // With overlay windows seeing the mouse first, the modal posts nothing; the manager posts
    // "mouse:up" once.
    host.config["overlaymouse"] = "1";
    Send(Ev(11, 0, 0, 'a'));
    Send(Ev(7, 5, 5));
    EXPECT_EQ((Lines{"dialog:msg 4 mouse:up", "script:msg 4 mouse:up"}), TakeLog());
}

TEST_F(WindowTest, DrawRecursionSkipsModalChildrenAndHiddenWindows) {
    auto* back = new TestWindow("back", TRect(0, 0, 100, 100));
    // Overlaps the older window between 50 and 100, where the drawing order decides which of the
    // two is seen.
    auto* front = new TestWindow("front", TRect(50, 50, 150, 150));
    auto* hidden = new TestWindow("hidden", TRect(0, 0, 10, 10));
    screen->AdoptChild(back, false);
    screen->AdoptChild(front, false);
    screen->AdoptChild(hidden, false);
    hidden->SetFlags(0);
    renderer.viewports.clear();
    // Calling DoDraw directly leaves out the manager's frame pacing. Children are listed newest
    // first, so drawing has to walk that list backwards. The single fill is the screen root's own
    // background.
    EXPECT_TRUE(screen->DoDraw());
    // Oldest first, so the newest is drawn on top.
    EXPECT_EQ((Lines{"back:draw", "front:draw"}), TakeLog());
    EXPECT_EQ(1u, renderer.fills.size());
    EXPECT_TRUE(renderer.viewports.empty());
}

TEST(WindowStylePlacing, InitAndPostChildrenInitReadTheStyle) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    ASSERT_EQ(0, luaL_dostring(L, "return { name = 'panel', x = 80000, y = 10, w = 200, h = 50, fit = 1 }"));
    {
        // The table is built on the Lua state, so the inner block makes sure that it and the style
        // are gone before lua_close.
        TLuaTable table(L);
        TWindowStyle style(&table);
        TWindow parent;
        parent.SetWindowSize(1024, 768);
        auto* panel = new TWindow();
        parent.AdoptChild(panel, false);
        panel->Init(style);
        EXPECT_STREQ("panel", panel->GetName().c_str());
        EXPECT_EQ(TRect(412, 10, 612, 60), panel->GetRect());

        // The second pass keeps the place and grows the window around its children.
        auto* child = new TWindow();
        panel->AdoptChild(child, false);
        child->SetWindowPos(150, 0);
        child->SetWindowSize(100, 80);
        // The style still asks for a centred x, but the left edge stays at 412. The child reaches
        // 150 + 100 = 250 across and 80 down, so the right edge moves to 412 + 250 = 662 and the
        // bottom to 10 + 80 = 90.
        panel->PostChildrenInit(style);
        EXPECT_EQ(TRect(412, 10, 662, 90), panel->GetRect());
    }
    lua_close(L);
}
