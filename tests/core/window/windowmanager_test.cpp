/*
 * Drives a window manager with synthetic events and compares a shared text log with the handler
 * calls expected, in order. A typical test pushes a modal, gives it child windows, makes some of
 * them listeners or message targets, sends an event and takes the log. Taking the log empties it,
 * so each comparison covers what happened since the previous one. Hooks on the windows change the
 * listeners, the modal stack or the window tree in the middle of a dispatch, which is where the
 * order of steps matters most. The last test leaves the manager out and hands a message to a Lua
 * state.
 */
#include <gtest/gtest.h>

#include "core/base/debug.h"
#include "core/script/luaapi.h"
#include "core/script/luamessage.h"
#include "windowtestsupport.h"

using namespace wintest;

TEST_F(WindowTest, ListenerSeesEveryMouseEventAndNothingElseDoes) {
    TestModal* dialog = Push("dialog", TRect(0, 0, 400, 400));
    auto* slider = new TestWindow("slider", TRect(10, 10, 60, 30));
    auto* other = new TestWindow("other", TRect(100, 100, 200, 200));
    dialog->AdoptChild(slider, false);
    dialog->AdoptChild(other, false);
    manager->AddMouseListener(slider);

    // Outside the listener: it is told the pointer left, then gets the event in its own
    // coordinates as long as it stays a listener.
    Send(Ev(5, 150, 150));
    // The slider sits at 10,10, so 150,150 becomes 140,140 for it. It returns false and its parent
    // dialog sees the event too, while "other" gets nothing although the point lies inside it.
    EXPECT_EQ((Lines{"slider:leave", "slider:down@140,140", "dialog:down@150,150"}), TakeLog());

    // A listener that stops listening when the pointer leaves does not get the event.
    slider->hook = [&](std::string const& what) {
        if (what == "leave") manager->RemoveMouseListener(slider);
        return false;
    };
    Send(Ev(8, 150, 150));
    EXPECT_EQ((Lines{"slider:leave"}), TakeLog());
    Send(Ev(8, 150, 150));
    // With no listener left, the window under the pointer gets the event: 150 - 100 = 50 on both
    // axes. It returns false, but TestModal logs no moves, so a dialog line would not appear here
    // in any case.
    EXPECT_EQ((Lines{"other:move@50,50"}), TakeLog());
}

TEST_F(WindowTest, ListenerWalkEndsWhenAHandlerPushesAModal) {
    TestModal* dialog = Push("dialog", TRect(0, 0, 400, 400));
    auto* first = new TestWindow("first", TRect(0, 0, 400, 400));
    auto* second = new TestWindow("second", TRect(0, 0, 400, 400));
    dialog->AdoptChild(first, false);
    dialog->AdoptChild(second, false);
    manager->AddMouseListener(second);
    manager->AddMouseListener(first);  // front
    // The hook also runs for the leave call that PushModal causes. Without the test for "down",
    // that call would push another popup from inside the first push.
    first->hook = [&](std::string const& what) {
        if (what.rfind("down", 0) == 0) manager->PushModal(new TestModal("popup", TRect(0, 0, 10, 10)));
        return true;
    };
    Send(Ev(5, 5, 5));
    // Pushing empties the listeners (each is told the pointer left) and ends the walk.
    EXPECT_EQ((Lines{"first:down@5,5", "first:leave", "second:leave"}), TakeLog());
}

TEST_F(WindowTest, ListenerRemovingTheNextListenerEndsTheWalk) {
    TestModal* dialog = Push("dialog", TRect(0, 0, 400, 400));
    auto* a = new TestWindow("a", TRect(0, 0, 400, 400));
    auto* b = new TestWindow("b", TRect(0, 0, 400, 400));
    auto* c = new TestWindow("c", TRect(0, 0, 400, 400));
    for (TestWindow* w : {a, b, c}) dialog->AdoptChild(w, false);
    manager->AddMouseListener(c);
    manager->AddMouseListener(b);
    // A new listener goes to the front, so adding c, b, a gives the walk order a, b, c.
    manager->AddMouseListener(a);  // a, b, c
    a->hook = [&](std::string const&) {
        manager->RemoveMouseListener(b);
        return true;
    };
    Send(Ev(8, 5, 5));
    // Neither b, which was removed, nor c, which is still registered, gets the move: losing the
    // entry that was next stops the walk.
    EXPECT_EQ((Lines{"a:move@5,5"}), TakeLog());

    // Removing itself only: the walk goes on from the next entry.
    manager->AddMouseListener(b);  // b, a, c
    // Returning true marks the event as handled by that listener but does not end the walk: b
    // handles the move first, and a and c still receive it.
    b->handles.insert("move");
    c->handles.insert("move");
    a->hook = [&](std::string const&) {
        manager->RemoveMouseListener(a);
        return true;
    };
    Send(Ev(8, 5, 5));
    EXPECT_EQ((Lines{"b:move@5,5", "a:move@5,5", "c:move@5,5"}), TakeLog());
}

TEST_F(WindowTest, PointerLeavingTheGameWindowTellsEachListener) {
    TestModal* dialog = Push("dialog", TRect(0, 0, 400, 400));
    auto* a = new TestWindow("a", TRect(0, 0, 10, 10));
    dialog->AdoptChild(a, false);
    manager->AddMouseListener(a);
    // The event carries the default point 0,0, which lies inside a, yet a must log a leave and no
    // other mouse call.
    Send(Ev(9));
    EXPECT_EQ((Lines{"a:leave"}), TakeLog());
}

TEST_F(WindowTest, OverlayWindowsSeeTheMouseFirstWhenConfigured) {
    Push("dialog", TRect(0, 0, 400, 400));
    auto* cursor = new TestWindow("cursor", TRect(0, 0, 1024, 768));
    manager->AdoptOverlayWindow(cursor);
    cursor->handles.insert("down");
    Send(Ev(5, 5, 5));
    // The overlay covers the point and would handle the press, but without the setting the dialog
    // receives it.
    EXPECT_EQ((Lines{"dialog:down@5,5"}), TakeLog());
    // The setting is changed on a running manager and must count from the next event on. The
    // cursor then handles the press, so the dialog logs nothing.
    host.config["overlaymouse"] = "1";
    Send(Ev(5, 5, 5));
    EXPECT_EQ((Lines{"cursor:down@5,5"}), TakeLog());
    // Orphaning hands the window back to the test, which is why it is deleted below. The second
    // call finds nothing to remove and returns false.
    EXPECT_TRUE(manager->OrphanOverlayWindow(cursor));
    EXPECT_FALSE(manager->OrphanOverlayWindow(cursor));
    delete cursor;
}

TEST_F(WindowTest, MessagesPostedByAHandlerArriveInOrderWithinTheEvent) {
    TestModal* dialog = Push("dialog", TRect(0, 0, 400, 400));
    auto* button = new TestWindow("button", TRect(0, 0, 50, 50));
    auto* receiver = new TestWindow("receiver", TRect(100, 100, 150, 150));
    dialog->AdoptChild(button, false);
    dialog->AdoptChild(receiver, false);
    // These keys must match the text TestWindow::OnMessage builds from type and name. Being
    // handled here, the messages do not travel on to the dialog, which would log them as well.
    receiver->handles = {"msg 0 first", "msg 0 second"};
    button->hook = [&](std::string const&) {
        manager->PostWindowMessage(new TMessage(0, "first", receiver));
        manager->PostWindowMessage(new TMessage(0, "second", receiver));
        return true;
    };
    Send(Ev(5, 5, 5));
    EXPECT_EQ((Lines{"button:down@5,5", "receiver:msg 0 first", "receiver:msg 0 second"}), TakeLog());
    // Both messages were posted during the press and delivered before the same HandleEvent call
    // returned, so nothing waits for another event.
    EXPECT_EQ(0u, manager->GetQueuedMessageCount());
}

TEST_F(WindowTest, OtherEventTypesDispatchBeforeTheModalSeesThem) {
    // Replaces TestModal's message handler, so the lines carry no type number and each message
    // counts as handled.
    struct Watcher : TestModal {
        Watcher() : TestModal("watcher", TRect(0, 0, 400, 400)) {}
        bool OnMessage(TMessage* m) override {
            Log(std::string("watcher:msg ") + m->GetName().c_str());
            return true;
        }
    };
    auto* watcher = new Watcher();
    manager->PushModal(watcher);
    manager->PostWindowMessage(new TMessage(0, "queued", nullptr));
    // A full-screen toggle (19) goes to the top modal after the queue is dispatched; a
    // message posted meanwhile waits for the next event.
    Send(Ev(19));
    EXPECT_EQ((Lines{"watcher:msg queued"}), TakeLog());
    manager->PostWindowMessage(new TMessage(0, "later", nullptr));
    Send(Ev(2));   // ignored
    Send(Ev(18));  // activation: nothing
    // Neither of the two events above dispatches the queue, so "later" is still waiting until the
    // event below delivers it, ahead of the draw.
    EXPECT_EQ(1u, manager->GetQueuedMessageCount());
    Send(Ev(1));
    EXPECT_EQ((Lines{"watcher:msg later", "watcher:draw"}), TakeLog());
}

TEST_F(WindowTest, QuitNowEndsDispatchBeforeLaterMessages) {
    TestModal* dialog = Push("dialog", TRect(0, 0, 400, 400));
    dialog->handlesMessages = true;
    manager->PostWindowMessage(new TMessage(TMessage::kQuitNow, "Quit", nullptr));
    manager->PostWindowMessage(new TMessage(0, "after", nullptr));
    manager->DispatchMessages();
    EXPECT_EQ(1, host.exits);
    // TestModal logs a message before deciding whether it is handled, so an empty log proves that
    // neither message reached the dialog. The quit shows up as one host exit, and "after" stays
    // queued.
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(1u, manager->GetQueuedMessageCount());
}

TEST_F(WindowTest, UntargetedMessagesGoToFocusThenBubbleToModalDefaultFocusAndScript) {
    manager->AttachWindowScript(&script);
    TestModal* dialog = Push("dialog", TRect(0, 0, 400, 400));
    auto* panel = new TestWindow("panel", TRect(0, 0, 100, 100));
    auto* field = new TestWindow("field", TRect(0, 0, 10, 10));
    auto* keeper = new TestWindow("keeper", TRect(50, 50, 60, 60));
    dialog->AdoptChild(panel, false);
    panel->AdoptChild(field, false);
    dialog->AdoptChild(keeper, false);
    manager->SetFocusWindow(field);
    // Drops the lines logged by attaching the script, pushing the dialog and moving the focus, so
    // the next comparison holds message lines alone.
    TakeLog();

    manager->PostWindowMessage(new TMessage(0, "note", nullptr));
    manager->DispatchMessages();
    // The message climbs from the focus window through its parents and ends at the script. The
    // keeper is absent because it is not yet the default focus.
    EXPECT_EQ((Lines{"field:msg 0 note", "panel:msg 0 note", "dialog:msg 0 note", "script:msg 0 note"}),
              TakeLog());

    dialog->SetDefaultFocus(keeper);  // the dialog is not the focus window: focus stays
    EXPECT_EQ(field, manager->GetFocusWindow());
    keeper->handles.insert("msg 0 note");
    manager->PostWindowMessage(new TMessage(0, "note", panel));
    manager->DispatchMessages();
    // A targeted message starts at its target, so the focused field inside the panel is skipped.
    // The keeper handles it, and the script therefore sees nothing.
    EXPECT_EQ((Lines{"panel:msg 0 note", "dialog:msg 0 note", "keeper:msg 0 note"}), TakeLog());
}

TEST_F(WindowTest, DestroyedTargetMakesTheMessageUntargeted) {
    TestModal* dialog = Push("dialog", TRect(0, 0, 400, 400));
    dialog->handlesMessages = true;
    auto* panel = new TestWindow("panel", TRect(0, 0, 100, 100));
    auto* inner = new TestWindow("inner", TRect(0, 0, 10, 10));
    dialog->AdoptChild(panel, false);
    panel->AdoptChild(inner, false);
    manager->PostWindowMessage(new TMessage(0, "to inner", inner));
    manager->PostWindowMessage(new TMessage(0, "to panel", panel));
    manager->AddMouseListener(inner);

    dialog->OrphanChild(panel);
    manager->SafeDestroyWindow(panel);
    // Queueing the panel also covers its descendants: the message aimed at inner loses its target,
    // and inner stops being a listener, though only the panel was passed in.
    for (TMessage* m : manager->GetQueuedMessages()) EXPECT_EQ(nullptr, m->GetTarget());
    EXPECT_FALSE(manager->IsMouseListener(inner));
    EXPECT_TRUE(manager->IsQueuedForDestruction(panel));
    EXPECT_TRUE(dialog->GetChildren().empty());

    // The next event deletes the windows first, then delivers to the top modal (the focus).
    Send(Ev(1));
    EXPECT_EQ((Lines{"panel:deleted", "inner:deleted", "dialog:msg 0 to inner", "dialog:msg 0 to panel",
                     "dialog:draw"}),
              TakeLog());
}

TEST_F(WindowTest, MessagePostedAfterQueueingForDestructionDoesNotDangle) {
    TestModal* dialog = Push("dialog", TRect(0, 0, 400, 400));
    dialog->handlesMessages = true;
    auto* panel = new TestWindow("panel", TRect(0, 0, 100, 100));
    dialog->AdoptChild(panel, false);
    dialog->OrphanChild(panel);
    manager->SafeDestroyWindow(panel);
    manager->SafeDestroyWindow(panel);  // queued once only
    // The panel is already queued but not yet deleted, so the pointer is still valid when the
    // message is made. Once the deletion has run, the message must remain queued with a null
    // target.
    manager->PostWindowMessage(new TMessage(0, "late", panel));
    manager->ClearDestroyedWindows();
    // This must be an ASSERT: front() on an empty queue would be undefined behaviour.
    ASSERT_EQ(1u, manager->GetQueuedMessageCount());
    EXPECT_EQ(nullptr, manager->GetQueuedMessages().front()->GetTarget());
}

TEST_F(WindowTest, HandlerThatDestroysItsOwnParentMidDispatch) {
    TestModal* dialog = Push("dialog", TRect(0, 0, 400, 400));
    auto* panel = new TestWindow("panel", TRect(0, 0, 100, 100));
    auto* button = new TestWindow("button", TRect(0, 0, 50, 50));
    dialog->AdoptChild(panel, false);
    panel->AdoptChild(button, false);
    manager->SetFocusWindow(button);
    button->hook = [&](std::string const& what) {
        if (what.rfind("down", 0) == 0) {
            // The panel is detached before it is queued, so the dialog no longer lists it while it
            // waits for deletion. The button stays its child and is deleted with it on the next
            // event.
            panel->GetParent()->OrphanChild(panel);
            manager->SafeDestroyWindow(panel);
        }
        // Returning false sends the press on to the parent, which is the case under test.
        return false;
    };
    Send(Ev(5, 5, 5));
    // The event reaches the orphaned panel, which has no parent left: it stops there.
    EXPECT_EQ((Lines{"button:down@5,5", "panel:down@5,5"}), TakeLog());
    EXPECT_TRUE(dialog->GetChildren().empty());
    Send(Ev(1));
    Lines log = TakeLog();
    EXPECT_EQ("panel:deleted", log.at(0));
    EXPECT_EQ("button:deleted", log.at(1));
    EXPECT_EQ(nullptr, manager->GetFocusWindow());
}

TEST_F(WindowTest, HandlerThatDeletesItsParentOutrightStopsTheRouting) {
    TestModal* dialog = Push("dialog", TRect(0, 0, 400, 400));
    auto* panel = new TestWindow("panel", TRect(0, 0, 100, 100));
    auto* button = new TestWindow("button", TRect(0, 0, 50, 50));
    dialog->AdoptChild(panel, false);
    panel->AdoptChild(button, false);
    button->hook = [&](std::string const& what) {
        // This destroys the window whose handler is still running. TestWindow::Act copes because
        // it runs a copy of the hook and has already read its own result.
        if (what.rfind("down", 0) == 0) delete panel;  // takes the button with it
        return false;
    };
    Send(Ev(5, 5, 5));
    // The dialog has no "down" line: although the button returned false, routing must notice that
    // the windows are gone and not climb further.
    EXPECT_EQ((Lines{"button:down@5,5", "panel:deleted", "button:deleted"}), TakeLog());
    EXPECT_TRUE(dialog->GetChildren().empty());
}

TEST_F(WindowTest, DestroyAllChildrenQueuesThemAndDropsDefaultFocus) {
    TestModal* dialog = Push("dialog", TRect(0, 0, 400, 400));
    auto* a = new TestWindow("a", TRect(0, 0, 10, 10));
    auto* b = new TestWindow("b", TRect(0, 0, 10, 10));
    dialog->AdoptChild(a, false);
    dialog->AdoptChild(b, false);
    dialog->SetDefaultFocus(a);
    // The dialog is the top modal and holds the focus, so naming a default focus moves the focus
    // there at once.
    EXPECT_EQ(a, manager->GetFocusWindow());
    dialog->DestroyAllChildren();
    EXPECT_TRUE(dialog->GetChildren().empty());
    EXPECT_EQ(a, dialog->GetDefaultFocus());  // still alive until the next event
    Send(Ev(1));
    EXPECT_EQ(nullptr, dialog->GetDefaultFocus());
    EXPECT_EQ(nullptr, manager->GetFocusWindow());
}

TEST_F(WindowTest, CloseRequestResumesOnlyASuspendedDialog) {
    manager->AttachWindowScript(&script);
    // Discards the lines from attaching, so the empty log below speaks for the close request
    // alone.
    TakeLog();
    Send(Ev(3));
    EXPECT_TRUE(TakeLog().empty());
    script.suspended = true;
    Send(Ev(3));
    EXPECT_EQ((Lines{"script:resume"}), TakeLog());
}

TEST_F(WindowTest, ScriptAttachmentForwardsTypesAndStringTable) {
    // Registered while no script is attached, the type is kept and passed on at attachment.
    manager->AddWindowType("Bitmap", 7);
    EXPECT_FALSE(manager->EnableStringTable(true));

    manager->AttachWindowScript(&script);
    EXPECT_EQ((Lines{"script:attached", "script:type Bitmap", "script:push _screen_"}), TakeLog());
    // The request made before attachment returned false, as there was no earlier state, but it was
    // remembered and applied when the script arrived.
    EXPECT_TRUE(script.strings);
    EXPECT_EQ(manager.get(), TWindowManager::GetInstance());
    manager->RunScript(screen, "scripts/x.lua");
    // The window is pushed around the script run and popped afterwards, so the script runs with
    // that window current.
    EXPECT_EQ((Lines{"script:push _screen_", "script:run scripts/x.lua", "script:pop"}), TakeLog());
}

TEST_F(WindowTest, PoppingTheScreenRootKeepsIt) {
    Push("dialog", TRect(0, 0, 10, 10));
    manager->PopModal("_screen_");
    // The dialog above the root is removed, but the root stays even though it was named in the
    // call.
    EXPECT_EQ(screen, manager->GetTopModalWindow());
    EXPECT_EQ(1u, manager->GetModalStack().size());
}

TEST(WindowManagerBare, EmptyStackDoesNothing) {
    // Declared before the manager, so it is destroyed after it and the manager's host pointer
    // stays valid throughout.
    TestHost host;
    TWindowManager bare;
    bare.SetHost(&host);
    bare.PostWindowMessage(new TMessage(0, "kept", nullptr));
    TEvent e = Ev(1);
    bare.HandleEvent(&e);
    EXPECT_EQ(0, host.exits);
    // With no screen or modal on the stack, the event does not even dispatch the queue.
    EXPECT_EQ(1u, bare.GetQueuedMessageCount());  // deleted undelivered with the manager
    EXPECT_EQ(&bare, TWindowManager::GetInstance());
}

TEST_F(WindowTest, MessagesThatCrossIntoLuaAreReadAndDeletedThere) {
    // Counts destructor runs, so the test can tell that the Lua side deletes the message exactly
    // once.
    struct Counted : TMessage {
        explicit Counted(int* deleted) : TMessage(1000, "custom", nullptr), mDeleted(deleted) {}
        ~Counted() override { ++*mDeleted; }
        int* mDeleted;
    };
    int deleted = 0;
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    LuaInstallMessageMetatable(L);
    LuaPushMessage(L, new Counted(&deleted));
    lua_setglobal(L, "m");
    // Setting m to nil drops the last reference to the message, so the full collection below can
    // finalize it.
    ASSERT_EQ(0, luaL_dostring(L, "t = m.type; n = m.name; m = nil"));
    lua_getglobal(L, "t");
    lua_getglobal(L, "n");
    EXPECT_EQ(1000, static_cast<int>(lua_tonumber(L, -2)));
    EXPECT_STREQ("custom", lua_tostring(L, -1));
    lua_pop(L, 2);
    lua_gc(L, LUA_GCCOLLECT, 0);
    // Checked before lua_close, which also finalizes remaining objects and would hide a message
    // that the collection had missed.
    EXPECT_EQ(1, deleted);
    lua_close(L);
}
