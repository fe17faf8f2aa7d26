// The window manager's modal stack, frame drawing and teardown.
#include <algorithm>
#include <iterator>
#include <vector>

#include "core/base/debug.h"
#include "core/task/tasklist.h"
#include "core/window/message.h"
#include "core/window/modalpoppedspider.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/window.h"
#include "core/window/windowclearflags.h"
#include "core/window/windowhost.h"
#include "core/window/windowmanager.h"
#include "core/window/windowrenderer.h"
#include "core/window/windowscriptlink.h"
#include "core/window/windowsnapshotpool.h"

// Windows go before messages and the instance pointer, because their destructors may call back
// into OnDestroyWindow, which walks the queue. PopTop is used since _PopModal refuses to remove
// the screen root.
TWindowManager::~TWindowManager() {
    mMouseListeners.clear();
    while (!mModalStack.empty()) PopTop();
    // PopTop only queued the modals; this deletes them.
    ClearDestroyedWindows();
    mModalStack.clear();
    // Overlay windows still adopted are deleted; each leaves the list as it goes.
    while (!mOverlayWindows.empty()) {
        TWindow* overlay = mOverlayWindows.front();
        mOverlayWindows.pop_front();
        delete overlay;
    }
    // Catches windows that were queued while the overlays were being deleted.
    ClearDestroyedWindows();
    for (TMessage* message : mMessages) delete message;
    mMessages.clear();
    mScreen = nullptr;
    if (mInstance == this) mInstance = nullptr;
}

void TWindowManager::OnDestroyModal(TModalWindow* modal) {
    // Does nothing for a modal that PopTop has already taken off the stack.
    mModalStack.remove(modal);
    if (mScreen == modal) mScreen = nullptr;
}

TWindow* TWindowManager::FindWindowInTopModal(str const& name) const {
    TModalWindow* top = GetTopModalWindow();
    if (!top || name.empty()) return nullptr;
    return top->GetChildWindow(name, -1);
}

TModalWindow* TWindowManager::GetTopModalWindow() const {
    return mModalStack.empty() ? nullptr : mModalStack.front();
}

void TWindowManager::PushModal(TModalWindow* modal) {
    if (!modal) return;
    if (!mMouseListeners.empty()) {
        std::list<TWindow*> listeners;
        // The list is emptied before the calls, so a listener registered from OnMouseLeave stays
        // listed for the new modal.
        listeners.swap(mMouseListeners);
        mListenersChanged = true;
        for (TWindowRef const& ref : SnapshotWindows(listeners)) {
            if (ref.Alive()) ref.window->OnMouseLeave();
        }
    }
    TModalWindow* previous = GetTopModalWindow();
    mModalStack.push_front(modal);
    if (previous) {
        // Builds the parent chain that PopModal and OnDestroyWindow follow down the stack.
        previous->AdoptChild(modal, false);
        // The clock stays paused until PopModal restarts that of the modal then on top; _PopModal
        // alone does not.
        previous->GetClock()->Pause();
    }
    TWindow* previousFocus = mFocus;
    mFocus = modal;
    modal->OnSetFocus(previousFocus);
    if (mScript) mScript->NewModalWindow(modal);
    modal->OnNewParent();
    // Width alone decides: a modal of 0 x 300 above a parent of 800 x 600 becomes 800 x 600.
    if (modal->GetWindowWidth() == 0 && modal->GetParent()) {
        TWindow* parent = modal->GetParent();
        modal->SetWindowSize(static_cast<unsigned>(parent->GetWindowWidth()),
                             static_cast<unsigned>(parent->GetWindowHeight()));
    }
    InvalidateScreen();
}

void TWindowManager::_PopModal() {
    if (mModalStack.empty()) return;
    // The screen root stays: it is the bottom of every stack until the manager goes.
    if (mModalStack.front() == mScreen && mScreen) {
        WriteDbg("The screen root \"_screen_\" is never popped");
        return;
    }
    PopTop();
}

void TWindowManager::PopTop() {
    TModalWindow* top = mModalStack.front();
    if (!top) {
        mModalStack.pop_front();
        return;
    }
    if (TWindow* parent = top->GetParent()) parent->OrphanChild(top);
    // Only queued, so top can still be used for the calls below; ClearDestroyedWindows deletes it
    // later.
    SafeDestroyWindow(top);
    // Must precede the script and focus calls, which need GetTopModalWindow to return the modal
    // below.
    mModalStack.pop_front();
    top->DestroyTasks();
    if (TModalWindow* now = GetTopModalWindow()) {
        if (mScript) mScript->NewModalWindow(now);
        TWindow* previousFocus = mFocus;
        mFocus = now;
        now->OnSetFocus(previousFocus);
    } else if (mScript) {
        mScript->NewModalWindow(nullptr);
    }
    TModalPoppedSpider spider;
    top->ForEachChild(&spider, false);
    InvalidateScreen();
    // Stops a DrawLayer that is under way, as its list of levels is now out of date.
    mStackChanged = true;
}

void TWindowManager::PopModal(str name) {
    TModalWindow* top = GetTopModalWindow();
    if (top) {
        TWindow* match = nullptr;
        // The name may belong to any level. With screen, A, B and C on top, PopModal of A pops C,
        // B and A; an unknown name pops nothing.
        for (TWindow* w = top; w; w = w->GetParent()) {
            if (w->GetName() == name || w->GetIdText() == name) {
                match = w;
                break;
            }
        }
        if (match) {
            while (TModalWindow* current = GetTopModalWindow()) {
                if (current == mScreen) break;
                TWindowRef ref(current);
                bool const last = static_cast<TWindow*>(current) == match;
                _PopModal();
                // Also stops when the pop deleted the window at once or left it on top, so the
                // loop cannot spin on a modal that will not go.
                if (last || !ref.Alive() || GetTopModalWindow() == current) break;
            }
        }
    }
    // Runs even when no name matched, so the top modal's clock is started in either case.
    if (TModalWindow* now = GetTopModalWindow()) now->GetClock()->Start();
}

void TWindowManager::SetScreen(TScreen* screen) {
    if (!screen) return;
    mScreen = screen;
    PushModal(screen);
    if (mRenderer) {
        TRect viewport;
        mRenderer->GetViewport(&viewport);
        screen->SetWindowSize(static_cast<unsigned>(viewport.Width()),
                              static_cast<unsigned>(viewport.Height()));
    }
    // PushModal has already made this call, but before the screen had the size of the viewport.
    screen->OnNewParent();
}

void TWindowManager::DrawStack() {
    mStackChanged = false;
    if (mDrawingSuspended || !mScreenInvalid) return;
    if (!mHost->GetDisplayReady()) return;
    uint32_t const interval = mHost->IsForeground() ? 12u : 200u;
    uint32_t const now = mHost->Timer();
    // With the last frame at 1000, a foreground call at 1011 draws nothing and one at 1012 goes
    // on; in the background the wait lasts until 1200.
    if (now < mLastFrameTime + interval) return;
    // Stored before BeginDraw, so a frame that cannot begin also waits a full interval before the
    // next try, with the screen still marked invalid.
    mLastFrameTime = now;

    if (!mModalStack.empty() && mModalStack.back()) {
        // Every window reports its opacity to its modal afresh.
        TWindowClearFlags refresh(0xFFFFFFFFu, true);
        // The mask of all ones changes no flag; the point is the SetFlags call on each window.
        // Starting at the bottom modal reaches the others, which are its descendants.
        refresh.Process(mModalStack.back());
    }
    if (mModalStack.empty() || !mModalStack.front()) return;

    mHost->RunPlatformTasks(TTask::kDrawPass);
    // Looked up after the platform's tasks, which may have changed the stack.
    if (TModalWindow* top = GetTopModalWindow()) top->DoModalProcess(TTask::kDrawPass);
    if (!mRenderer || !mRenderer->BeginDraw(false)) return;
    // Cleared before drawing, so a window that invalidates the screen while being drawn gets
    // another frame.
    mScreenInvalid = false;
    DrawLayer();
    {
        // Overlays are drawn after the modal levels and so appear above them.
        TWindowSnapshotLease overlays(mOverlayWindows);
        for (TWindowRef const& ref : overlays.Refs()) {
            if (ref.Alive()) ref.window->DoDraw();
        }
    }
    mRenderer->EndDraw(true);
}

unsigned int TWindowManager::TimeUntilDue() {
    if (!mMessages.empty() || !mDestroyList.empty()) return 0;
    TModalWindow* top = GetTopModalWindow();
    if (!top) return TTask::kNotDue;
    unsigned int soonest = top->GetTaskList() ? top->GetTaskList()->TimeUntilDue() : TTask::kNotDue;
    if (mScreenInvalid && !mDrawingSuspended) {
        // The frame waits for the pace of DrawStack: 12 ms in the foreground, 200 ms behind.
        uint32_t const interval = mHost->IsForeground() ? 12u : 200u;
        uint32_t const since = mHost->Timer() - mLastFrameTime;
        // With the last frame at 1000, a foreground call at 1005 gives 12 - 5 = 7, and one at 1020
        // gives 0 instead of an unsigned wrap.
        unsigned int const frame = since >= interval ? 0u : interval - since;
        if (frame < soonest) soonest = frame;
    }
    return soonest;
}

void TWindowManager::DrawLayer() {
    if (mStackChanged || mModalStack.empty()) return;
    if (mTopModalOnly) {
        if (TModalWindow* top = GetTopModalWindow()) {
            if (!CoversDisplay(top)) ClearFrame();
            top->DoDraw();
        }
        return;
    }
    // The levels from the top down to the first that covers the screen opaquely (or the bottom
    // one) are drawn, bottom first.
    auto lowest = std::prev(mModalStack.end());
    // Without a screen root, -1 matches no real window size, so the search finds no cover and all
    // levels are drawn.
    int32_t const width = mScreen ? mScreen->GetWindowWidth() : -1;
    int32_t const height = mScreen ? mScreen->GetWindowHeight() : -1;
    for (auto it = mModalStack.begin(); it != mModalStack.end(); ++it) {
        TModalWindow* modal = *it;
        if (modal && modal->HasFlag(TWindow::kOpaque) && modal->GetWindowWidth() == width &&
            modal->GetWindowHeight() == height) {
            lowest = it;
            break;
        }
    }
    if (!CoversDisplay(*lowest)) ClearFrame();
    TWindowSnapshotLease snapshot;
    std::vector<TWindowRef>& order = snapshot.Refs();
    // Walks back towards the front. For C, B, A, screen from the top, with B covering, it starts
    // at A and collects B, then C.
    for (auto it = std::next(lowest); it != mModalStack.begin();) order.emplace_back(*--it);
    for (TWindowRef const& ref : order) {
        if (ref.Alive()) ref.window->DoDraw();
        // PopTop has marked the screen invalid again, so the changed stack is drawn by a later
        // frame.
        if (mStackChanged) return;
    }
}

bool TWindowManager::CoversDisplay(TModalWindow const* modal) const {
    if (!modal || !mScreen || !modal->HasFlag(TWindow::kOpaque)) return false;
    if (modal->GetWindowWidth() != mScreen->GetWindowWidth() ||
        modal->GetWindowHeight() != mScreen->GetWindowHeight()) {
        return false;
    }
    // The screen root counts as opaque, but fills the display only while it is the top modal.
    return modal != mScreen || GetTopModalWindow() == mScreen;
}

void TWindowManager::ClearFrame() {
    // A frame starts from an old picture (the back buffer of two frames ago): whatever the
    // levels drawn leave uncovered (the software cursor, the statistics) must not stay.
    if (!mRenderer) return;
    TRect viewport;
    mRenderer->GetViewport(&viewport);
    TColor const background = mScreen ? mScreen->GetBackground() : TColor(0, 0, 0, 0);
    mRenderer->FillRect(
        TURect(0, 0, static_cast<uint32_t>(viewport.Width()), static_cast<uint32_t>(viewport.Height())),
        background);
}
