#include <gtest/gtest.h>

#include "core/window/animtask.h"
#include "core/window/windowanim.h"
#include "windowtestsupport.h"

using namespace wintest;

namespace {

// A task that logs each run of its list.
class CountTask : public TTask {
public:
    CountTask(std::string name, int* runs) : mName(std::move(name)), mRuns(runs) {}
    ~CountTask() override { Log(mName + ":task deleted"); }
    bool DoTask() override {
        ++*mRuns;
        return true;
    }

private:
    std::string mName;
    int* mRuns;
};

}  // namespace

TEST_F(WindowTest, PushPausesTheModalBelowAndPopRestartsIt) {
    EXPECT_FALSE(screen->GetClock()->IsPaused());
    gNow = 2000;
    TestModal* dialog = Push("dialog", TRect(0, 0, 0, 0));
    EXPECT_TRUE(screen->GetClock()->IsPaused());
    EXPECT_FALSE(dialog->GetClock()->IsPaused());
    EXPECT_EQ(screen, dialog->GetParent());
    EXPECT_EQ(dialog, manager->GetFocusWindow());
    // Pushed with no width: the size of the modal below.
    EXPECT_EQ(1024, dialog->GetWindowWidth());
    EXPECT_EQ(768, dialog->GetWindowHeight());

    uint32_t const screenTime = screen->GetClock()->GetTime();
    gNow = 5000;
    EXPECT_EQ(screenTime, screen->GetClock()->GetTime());
    EXPECT_EQ(3000u, dialog->GetClock()->GetTime());

    // Only the top modal's tasks run.
    int screenRuns = 0;
    int dialogRuns = 0;
    screen->AdoptTask(new CountTask("screen", &screenRuns));
    dialog->AdoptTask(new CountTask("dialog", &dialogRuns));
    Send(Ev(1));
    EXPECT_EQ(0, screenRuns);
    EXPECT_GE(dialogRuns, 1);

    TakeLog();
    std::string const id = dialog->GetIdText().c_str();
    manager->PopModal("dialog");
    // Tasks go at once, the window at the start of the next event.
    EXPECT_EQ((Lines{"dialog:task deleted"}), TakeLog());
    EXPECT_FALSE(screen->GetClock()->IsPaused());
    EXPECT_EQ(screen, manager->GetTopModalWindow());
    EXPECT_EQ(screen, manager->GetFocusWindow());
    EXPECT_TRUE(screen->GetChildren().empty());
    gNow = 6000;
    EXPECT_EQ(screenTime + 1000, screen->GetClock()->GetTime());

    // Deleting the popped modal announces it by its id text.
    TestWindow* listener = new TestWindow("listener", TRect(0, 0, 10, 10));
    screen->AdoptChild(listener, false);
    listener->handles.insert("x");
    manager->SetFocusWindow(listener);
    Send(Ev(1));
    Lines log = TakeLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ("dialog:deleted", log[0]);
    EXPECT_EQ("listener:msg 6 " + id, log[1]);
}

TEST_F(WindowTest, PopByIdTextAndByANameDownTheStack) {
    TestModal* a = Push("a", TRect(0, 0, 100, 100));
    TestModal* b = Push("b", TRect(0, 0, 100, 100));
    Push("c", TRect(0, 0, 100, 100));
    (void)b;
    manager->PopModal("nothing");  // no match: nothing is popped
    EXPECT_EQ(4u, manager->GetModalStack().size());
    manager->PopModal(b->GetIdText());
    EXPECT_EQ(a, manager->GetTopModalWindow());
    EXPECT_FALSE(a->GetClock()->IsPaused());
    // A close message named after a modal down the stack closes it and those above.
    Push("d", TRect(0, 0, 100, 100));
    TMessage* close = new TMessage(TMessage::kCloseWindow, "a", nullptr);
    manager->GetTopModalWindow()->SendWindowMessage(close);
    EXPECT_EQ(screen, manager->GetTopModalWindow());
    Send(Ev(1));
    Lines log = TakeLog();
    for (char const* name : {"a:deleted", "b:deleted", "c:deleted", "d:deleted"}) {
        EXPECT_NE(log.end(), std::find(log.begin(), log.end(), name)) << name;
    }
}

TEST_F(WindowTest, FindInTopModalLooksOnlyInTheTopModalsTree) {
    TestModal* lower = Push("lower", TRect(0, 0, 100, 100));
    ASSERT_TRUE(lower->AdoptChild(new TestWindow("below"), false));
    TestModal* top = Push("top", TRect(0, 0, 100, 100));
    auto* child = new TestWindow("child");
    ASSERT_TRUE(top->AdoptChild(child, false));
    auto* grandchild = new TestWindow("grandchild");
    ASSERT_TRUE(child->AdoptChild(grandchild, false));

    EXPECT_EQ(grandchild, manager->FindInTopModal<TWindow>("grandchild"));
    EXPECT_EQ(top, manager->FindInTopModal<TModalWindow>("top"));        // the modal itself
    EXPECT_EQ(nullptr, manager->FindInTopModal<TModalWindow>("child"));  // not of that kind
    EXPECT_EQ(nullptr, manager->FindInTopModal<TWindow>("below"));       // a modal further down
    EXPECT_EQ(nullptr, manager->FindInTopModal<TWindow>("lower"));
    EXPECT_EQ(nullptr, manager->FindInTopModal<TWindow>("missing"));
    EXPECT_EQ(nullptr, manager->FindInTopModal<TWindow>(""));  // an empty name names nothing
    TakeLog();
}

TEST_F(WindowTest, PoppedModalTellsItsWindowsDeepestFirst) {
    TestModal* dialog = Push("dialog", TRect(0, 0, 100, 100));
    auto* outer = new TestWindow("outer", TRect(0, 0, 10, 10));
    auto* inner = new TestWindow("inner", TRect(0, 0, 10, 10));
    dialog->AdoptChild(outer, false);
    outer->AdoptChild(inner, false);
    TakeLog();
    manager->_PopModal();
    EXPECT_EQ((Lines{"inner:modalpopped", "outer:modalpopped"}), TakeLog());
}

TEST_F(WindowTest, CloseMessageWithoutNameIsConsumed) {
    TestModal* dialog = Push("dialog", TRect(0, 0, 100, 100));
    dialog->SendWindowMessage(new TMessage(TMessage::kCloseWindow, "", nullptr));
    EXPECT_EQ(dialog, manager->GetTopModalWindow());
}

TEST_F(WindowTest, FramesArePacedAndDrawnOnlyWhenInvalid) {
    Send(Ev(1));
    EXPECT_EQ(1, renderer.frames);  // the first frame at 1000 ms
    Send(Ev(1));
    EXPECT_EQ(1, renderer.frames);  // nothing changed

    gNow = 1005;
    manager->InvalidateScreen();
    gNow = 1011;
    Send(Ev(1));
    EXPECT_EQ(1, renderer.frames);
    gNow = 1012;
    Send(Ev(1));
    EXPECT_EQ(2, renderer.frames);
    EXPECT_EQ(2, renderer.ends);

    // In the background: every 200 ms at most.
    host.foreground = false;
    manager->InvalidateScreen();
    gNow = 1200;
    Send(Ev(1));
    EXPECT_EQ(2, renderer.frames);
    gNow = 1212;
    Send(Ev(15));  // redraw invalidates and draws when due
    EXPECT_EQ(3, renderer.frames);

    // A frame that cannot begin leaves the screen invalid and is tried again.
    host.foreground = true;
    renderer.beginSucceeds = false;
    manager->InvalidateScreen();
    gNow = 1300;
    Send(Ev(1));
    EXPECT_TRUE(manager->IsScreenInvalid());
    renderer.beginSucceeds = true;
    gNow = 1400;
    Send(Ev(1));
    EXPECT_FALSE(manager->IsScreenInvalid());
    EXPECT_EQ(4, renderer.frames);

    // No frame while drawing is suspended.
    manager->SetDrawingSuspended(true);
    manager->InvalidateScreen();
    gNow = 1500;
    Send(Ev(1));
    EXPECT_EQ(4, renderer.frames);
}

TEST_F(WindowTest, FramePassRunsPlatformAndTopModalTasksBeforeDrawing) {
    struct FrameTask : TTask {
        int* runs;
        explicit FrameTask(int* r) : runs(r) {}
        bool Ready(ETaskContext c) override { return c == kDrawPass; }
        bool DoTask() override {
            ++*runs;
            return true;
        }
    };
    int platformRuns = 0;
    int modalRuns = 0;
    host.platformTasks.AdoptTask(new FrameTask(&platformRuns));
    screen->AdoptTask(new FrameTask(&modalRuns));
    Send(Ev(1));
    EXPECT_EQ(1, platformRuns);
    EXPECT_EQ(1, modalRuns);
    Send(Ev(1));  // no frame due: no frame pass
    EXPECT_EQ(1, platformRuns);
}

TEST_F(WindowTest, OpaqueFullScreenLevelHidesTheLevelsBelow) {
    TestModal* game = Push("game", TRect(0, 0, 1024, 768));
    TestModal* dialog = Push("dialog", TRect(100, 100, 300, 300));
    TakeLog();
    Send(Ev(1));
    // The screen root (no log of its own) is opaque and full size: every level is drawn.
    EXPECT_EQ((Lines{"game:draw", "dialog:draw"}), TakeLog());
    // The screen root paints only while it is on top: below the dialogs the frame starts
    // from its background, so nothing of an older frame stays around them.
    ASSERT_EQ(1u, renderer.fills.size());
    EXPECT_EQ(TURect(0, 0, 1024, 768), renderer.fills[0]);
    renderer.fills.clear();

    // A full-screen opaque image in the game window hides the screen root.
    auto* background = new TestWindow("background", TRect(0, 0, 1024, 768));
    game->AdoptChild(background, false);
    background->SetFlags(background->GetFlags() | TWindow::kOpaque);
    EXPECT_TRUE(game->HasFlag(TWindow::kOpaque));
    gNow += 20;
    manager->InvalidateScreen();
    Send(Ev(1));
    EXPECT_EQ((Lines{"game:draw", "background:draw", "dialog:draw"}), TakeLog());
    EXPECT_EQ(0u, renderer.fills.size());  // the game window covers the display itself

    // The dialog holding a full-screen opaque child covers the game window.
    auto* cover = new TestWindow("cover", TRect(-100, -100, 924, 668));
    dialog->AdoptChild(cover, false);
    cover->SetFlags(cover->GetFlags() | TWindow::kOpaque);
    EXPECT_FALSE(dialog->HasFlag(TWindow::kOpaque));  // not the dialog's size
    dialog->SetWindowSize(1024, 768);
    dialog->SetWindowPos(0, 0);
    cover->SetWindowPos(0, 0);
    gNow += 20;
    manager->InvalidateScreen();
    Send(Ev(1));  // the frame refreshes every window's report of its opacity
    EXPECT_EQ((Lines{"dialog:draw", "cover:draw"}), TakeLog());

    // Taking the cover out leaves no stale opaque entry.
    dialog->OrphanChild(cover);
    manager->SafeDestroyWindow(cover);
    EXPECT_FALSE(dialog->HasFlag(TWindow::kOpaque));
}

TEST_F(WindowTest, TopModalOnlyAndAPopDuringDrawing) {
    auto* overlay = new TestWindow("overlay", TRect(0, 0, 10, 10));
    manager->AdoptOverlayWindow(overlay);
    Push("game", TRect(0, 0, 1024, 768));
    TestModal* dialog = Push("dialog", TRect(100, 100, 300, 300));
    manager->SetTopModalOnly(true);
    TakeLog();
    renderer.fills.clear();
    Send(Ev(1));
    EXPECT_EQ((Lines{"dialog:draw", "overlay:draw"}), TakeLog());
    // Drawn alone, the small dialog leaves the rest of the display to the screen's background.
    ASSERT_EQ(1u, renderer.fills.size());
    EXPECT_EQ(TURect(0, 0, 1024, 768), renderer.fills[0]);

    manager->SetTopModalOnly(false);
    TestModal* game = static_cast<TestModal*>(dialog->GetParent());
    game->drawHook = [&]() { manager->PopModal("dialog"); };
    gNow += 20;
    manager->InvalidateScreen();
    Send(Ev(1));
    // The layer pass ends at once; the overlay windows are still drawn.
    EXPECT_EQ((Lines{"game:draw", "overlay:draw"}), TakeLog());
}

TEST_F(WindowTest, ScreenRootFillsTheDisplayWhileOnTopAndAModalCoversIt) {
    Send(Ev(1));
    ASSERT_EQ(1u, renderer.fills.size());
    EXPECT_EQ(TURect(0, 0, 1024, 768), renderer.fills[0]);
    EXPECT_EQ(1024, screen->GetWindowWidth());
    EXPECT_TRUE(screen->HasFlag(TWindow::kOpaque));
    EXPECT_STREQ("_screen_", screen->GetName().c_str());

    auto* image = new TestWindow("image", TRect(0, 0, 1024, 768));
    TestModal* modal = Push("modal", TRect(0, 0, 1024, 768));
    modal->AdoptChild(image, false);
    image->SetFlags(image->GetFlags() | TWindow::kOpaque);
    TakeLog();
    gNow += 20;
    Send(Ev(1));
    EXPECT_EQ(1u, renderer.fills.size());
    EXPECT_EQ((Lines{"modal:draw", "image:draw"}), TakeLog());
}

TEST_F(WindowTest, WindowAnimationRunsOnItsModalClock) {
    TestModal* dialog = Push("dialog", TRect(0, 0, 100, 100));
    auto* spinner = new TestWindow("spinner", TRect(0, 0, 10, 10));
    dialog->AdoptChild(spinner, false);
    spinner->animations = 2;
    spinner->StartWindowAnimation(10, true, false, false);
    TWindowAnim* anim = spinner->GetWindowAnim();
    ASSERT_NE(nullptr, anim);
    EXPECT_EQ(dialog->GetClock(), anim->GetClock());
    EXPECT_TRUE(dialog->GetTaskList()->Contains(anim));

    TakeLog();
    // The dialog's clock started at its push (1000 ms on the platform timer).
    gNow = 1009;
    dialog->DoModalProcess(TTask::kIdlePass);
    gNow = 1010;
    dialog->DoModalProcess(TTask::kIdlePass);
    gNow = 1020;
    dialog->DoModalProcess(TTask::kIdlePass);
    // The second OnTaskAnimate returns false: the task ends and the window forgets it.
    EXPECT_EQ((Lines{"spinner:animate", "spinner:animate"}), TakeLog());
    EXPECT_EQ(0u, dialog->GetTaskList()->Size());
    TWindowAnim* fresh = spinner->GetWindowAnim();
    EXPECT_NE(nullptr, fresh);
    // A destroyed window leaves its task without a window; the task ends at its next run.
    dialog->OrphanChild(spinner);
    delete spinner;
    EXPECT_EQ(nullptr, fresh->GetWindow());

    // A window in no modal cannot animate.
    TestWindow loose("loose");
    loose.StartWindowAnimation(10, true, false, false);
    EXPECT_EQ(nullptr, loose.GetWindowAnim());
}

TEST_F(WindowTest, TeardownDeletesModalsOverlaysAndQueuedMessages) {
    Push("dialog", TRect(0, 0, 10, 10));
    manager->AdoptOverlayWindow(new TestWindow("overlay"));
    manager->PostWindowMessage(new TMessage(0, "never", nullptr));
    TakeLog();
    manager.reset();
    Lines log = TakeLog();
    for (char const* name : {"dialog:deleted", "overlay:deleted"}) {
        EXPECT_NE(log.end(), std::find(log.begin(), log.end(), name)) << name;
    }
    EXPECT_EQ(nullptr, TWindowManager::GetInstance());
}
