/*
 * Turns platform events into calls on windows, then delivers the messages those calls posted.
 * HandleEvent first deletes the windows queued by SafeDestroyWindow, then picks receivers by event
 * type: listeners or a hit test for the mouse, the focus window for keys, the top modal for types
 * without a case of their own. Handlers may delete windows or change the modal stack, so the code
 * guards windows with TWindowRef and reads the stack again after such calls.
 */
#include "core/window/windowmanager.h"

#include <algorithm>
#include <vector>

#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/script/luamessage.h"
#include "core/window/message.h"
#include "core/window/modalwindow.h"
#include "core/window/rendererbridge.h"
#include "core/window/screen.h"
#include "core/window/window.h"
#include "core/window/windowhost.h"
#include "core/window/windowscriptlink.h"

TWindowManager* TWindowManager::mInstance = nullptr;

namespace {

// True when the window is the ancestor or the window itself.
bool IsAtOrBelow(TWindow const* window, TWindow const* ancestor) {
    for (TWindow const* w = window; w; w = w->GetParent()) {
        if (w == ancestor) return true;
    }
    return false;
}

}  // namespace

// The raw pointers are taken from the two defaults, so the class must declare each default before
// the pointer that uses it.
TWindowManager::TWindowManager()
    : mDefaultHost(new TWindowHost()),
      mHost(mDefaultHost.get()),
      mDefaultRenderer(new TRendererBridge()),
      mRenderer(mDefaultRenderer.get()) {
    // The manager made last becomes the current one; a destructor resets this pointer only while
    // it still refers to its own object.
    mInstance = this;
    SetLuaMessageAccess(WindowMessageLuaAccess());
}

void TWindowManager::SetHost(TWindowHost* host) {
    mHost = host ? host : mDefaultHost.get();
}

void TWindowManager::SetRenderer(TWindowRenderer* renderer) {
    mRenderer = renderer ? renderer : mDefaultRenderer.get();
}

bool TWindowManager::OverlayMouse() const {
    return mHost->GetConfig(TPlatform::kOverlayWindowMouseEvents, str()).to_int() != 0;
}

// ---- Window script ------------------------------------------------------------------------

void TWindowManager::AttachWindowScript(TWindowScriptLink* script) {
    mScript = script;
    if (!script) return;
    // A script attached late is brought up to date here: it gets the window types registered so
    // far, an enabled string table and the modal that is already on top.
    script->OnAttached(this);
    for (auto const& type : mPendingWindowTypes) script->AddWindowType(type.first, type.second);
    // From now on AddWindowType goes straight to the script, so the waiting list has done its
    // work.
    mPendingWindowTypes.clear();
    if (mStringTable) script->EnableStringTable(true);
    if (TModalWindow* top = GetTopModalWindow()) script->PushWindow(top);
    if (TTask* task = script->GetTask()) {
        if (!mHost->AdoptPlatformTask(task))
            WriteDbg("The window script has no platform task list to run in");
    }
}

TWindowScript* TWindowManager::GetScript() const {
    return mScript ? mScript->GetWindowScript() : nullptr;
}

void TWindowManager::AddWindowType(str name, int classId) {
    if (mScript) {
        mScript->AddWindowType(name, classId);
    } else {
        // A name registered twice before a script is attached keeps the later id.
        mPendingWindowTypes[name] = classId;
    }
}

bool TWindowManager::EnableStringTable(bool enable) {
    bool previous = mStringTable;
    // Remembered even without a script, so that AttachWindowScript can switch the table on later.
    // With a script, the script's own answer is returned.
    mStringTable = enable;
    if (mScript) return mScript->EnableStringTable(enable);
    return previous;
}

void TWindowManager::RunScript(TWindow* window, char const* file) {
    if (!mScript) {
        WriteDbg("No window script to run %s", file ? file : "");
        return;
    }
    // The window is pushed only for the time the file runs; each push needs its pop.
    mScript->PushWindow(window);
    mScript->RunScript(file);
    mScript->PopWindow();
}

bool TWindowManager::OnScriptMessage(TMessage* message, TLuaFunction* function) {
    if (mScript) return mScript->OnMessage(message, function);
    delete message;
    return false;
}

// ---- Events -------------------------------------------------------------------------------

void TWindowManager::HandleEvent(TEvent* event) {
    if (event->type == TEvent::kIgnored) return;
    // Resumed before the cleanup and before the top modal is read, so windows the coroutine
    // destroys or pops are already accounted for below.
    if (event->type == TEvent::kCloseRequest && mScript && mScript->CoroutineActive()) mScript->Resume();
    // Deletion waits for the next event so that a window can ask for its own destruction inside a
    // handler and still exist when the handler returns. It must come before top is read, since
    // deleting a modal can change the stack.
    ClearDestroyedWindows();
    if (mModalStack.empty()) return;
    if (!mModalStack.front()) {
        mHost->Exit();
        return;
    }
    TModalWindow* top = mModalStack.front();
    switch (event->type) {
        case TEvent::kIdle:
            // Tasks and their messages come before the frame, so that it shows their effect; the
            // second dispatch delivers what drawing posted.
            top->DoModalProcess(TTask::kIdlePass);
            DispatchMessages();
            DrawStack();
            DispatchMessages();
            break;
        case TEvent::kMouseDown:
        case TEvent::kExtendedMouse:
        case TEvent::kMouseUp:
        case TEvent::kMouseMove:
        case TEvent::kMouseHover:
            // While a single listener is registered, RouteMouse is not called: neither overlays
            // nor the top modal are hit tested.
            if (!mMouseListeners.empty()) {
                ListenerWalk(event, false);
            } else {
                RouteMouse(event);
            }
            DispatchMessages();
            break;
        case TEvent::kMouseLeft:
            if (!mMouseListeners.empty()) ListenerWalk(event, true);
            DispatchMessages();
            break;
        case TEvent::kKeyDown:
        case TEvent::kKeyUp:
        case TEvent::kChar:
        case TEvent::kUnicodeChar: {
            TWindow* receiver = mFocus ? mFocus : top;
            receiver->HandleEvent(event, false);
            DispatchMessages();
            break;
        }
        case TEvent::kRedraw:
            // DrawStack does nothing unless the screen is marked. If the frame pace or the display
            // holds it back, the mark stays and a later event draws the frame.
            InvalidateScreen();
            DispatchMessages();
            DrawStack();
            DispatchMessages();
            break;
        case TEvent::kActivate:
            break;
        default: {
            DispatchMessages();
            // The messages may have popped the modal that was on top.
            if (TModalWindow* now = GetTopModalWindow()) now->HandleEvent(event, false);
            break;
        }
    }
}

void TWindowManager::ListenerWalk(TEvent const* event, bool leaveOnly) {
    TModalWindow* top = GetTopModalWindow();
    mListenersChanged = false;
    TWindowRef current(mMouseListeners.front());
    // Runs from the newest listener to the oldest and ends when no next entry was found or the
    // next window has been deleted.
    while (current.Alive()) {
        // The next entry is taken before the listener is served.
        auto it = std::find(mMouseListeners.begin(), mMouseListeners.end(), current.window);
        TWindowRef next;
        if (it != mMouseListeners.end() && std::next(it) != mMouseListeners.end())
            next = TWindowRef(*std::next(it));

        TWindow* listener = current.window;
        if (leaveOnly) {
            listener->OnMouseLeave();
        } else {
            TRect rect;
            listener->GetWindowRect(&rect);
            bool serve = true;
            // A listener outside whose rectangle the mouse lies hears OnMouseLeave and still gets
            // the event, unless that call deleted it or took it off the list.
            if (!rect.Contains(TPoint(event->x, event->y))) {
                listener->OnMouseLeave();
                serve = current.Alive() && IsMouseListener(listener);
            }
            if (serve) {
                // Each listener gets its own copy, because the next one must convert from the
                // original screen coordinates again.
                TEvent copy = *event;
                TPoint point(event->x, event->y);
                listener->ScreenToClient(&point);
                copy.x = point.x;
                copy.y = point.y;
                listener->HandleEvent(&copy, false);
            }
        }
        // A handler that changed the top modal ends the walk, so older listeners do not get an
        // event that came in for the previous top.
        if (GetTopModalWindow() != top) return;
        // Removals set this flag, additions do not: a new listener goes to the front, which the
        // walk has already passed, and is first served by the next event.
        if (mListenersChanged) {
            mListenersChanged = false;
            // Go on only from an entry that is still listed.
            if (!next.Alive() || !IsMouseListener(next.window)) return;
        }
        current = next;
    }
}

void TWindowManager::RouteMouse(TEvent const* event) {
    bool const overlayMouse = OverlayMouse();
    if (overlayMouse) {
        // The snapshot lets a handler adopt, orphan or delete overlays during the loop. The newest
        // overlay is asked first, and the first target that handles the event keeps it from the
        // rest and from the top modal.
        for (TWindowRef const& ref : SnapshotWindows(mOverlayWindows)) {
            if (!ref.Alive()) continue;
            TPoint point(event->x, event->y);
            ref.window->ScreenToClient(&point);
            TWindow* target = ref.window->ChildWindowFromPoint(point, -1);
            if (!target) target = ref.window;
            TEvent copy = *event;
            // The screen point is converted twice: into the overlay's coordinates for the hit
            // test, then into the target's for delivery.
            TPoint client(event->x, event->y);
            target->ScreenToClient(&client);
            copy.x = client.x;
            copy.y = client.y;
            if (target->HandleEvent(&copy, false)) return;
        }
    }
    // Read only now, because an overlay's handler may have changed the stack even when it did not
    // handle the event.
    TModalWindow* top = GetTopModalWindow();
    if (!top) return;
    TPoint point(event->x, event->y);
    top->ScreenToClient(&point);
    TWindow* target = top->ChildWindowFromPoint(point, -1);
    if (!target) target = top;
    TEvent copy = *event;
    TPoint client(event->x, event->y);
    target->ScreenToClient(&client);
    copy.x = client.x;
    copy.y = client.y;
    bool handled = target->HandleEvent(&copy, false);
    // Only a release that neither an overlay nor the top modal's target handled becomes this
    // message; HandleEvent dispatches it as soon as this method returns.
    if (!handled && overlayMouse && event->type == TEvent::kMouseUp) {
        PostWindowMessage(new TMessage(TMessage::kPressAnyKey, "mouse:up", nullptr));
    }
}

// ---- Messages -----------------------------------------------------------------------------

void TWindowManager::PostWindowMessage(TMessage* message) {
    if (message) mMessages.push_back(message);
}

void TWindowManager::DispatchMessages() {
    // Messages posted during delivery join the end of the queue and go out in this same call.
    while (!mMessages.empty()) {
        TMessage* message = mMessages.front();
        // Taken off the queue before delivery, so a nested DispatchMessages cannot deliver it a
        // second time.
        mMessages.pop_front();
        // Read beforehand, since the message may be gone once it has been dispatched.
        bool const quit = message->GetType() == TMessage::kQuitNow;
        DispatchWindowMessage(message);
        // The program ends before any later message is delivered.
        if (quit) return;
    }
}

void TWindowManager::DispatchWindowMessage(TMessage* message) {
    if (!message) return;
    if (message->GetType() == TMessage::kQuitNow) {
        delete message;
        mHost->Exit();
        return;
    }
    // The receiver is the message's own target, else the focus window, else the top modal. It
    // takes the message over; only one without a receiver is deleted here.
    if (TWindow* target = message->GetTarget()) {
        target->SendWindowMessage(message);
        return;
    }
    if (mFocus) {
        mFocus->SendWindowMessage(message);
        return;
    }
    if (TModalWindow* top = GetTopModalWindow()) {
        top->SendWindowMessage(message);
        return;
    }
    delete message;
}

// ---- Deferred destruction -----------------------------------------------------------------

void TWindowManager::SafeDestroyWindow(TWindow* window) {
    if (!window || IsQueuedForDestruction(window)) return;
    mDestroyList.push_back(window);
    for (TMessage* message : mMessages) {
        // Such a message is not dropped: without a target it goes to the focus window or the top
        // modal instead.
        if (IsAtOrBelow(message->GetTarget(), window)) message->SetTarget(nullptr);
    }
    // Windows below it leave the listeners too: none of them may see events until deleted.
    size_t before = mMouseListeners.size();
    mMouseListeners.remove_if([window](TWindow* listener) { return IsAtOrBelow(listener, window); });
    if (mMouseListeners.size() != before) mListenersChanged = true;
}

bool TWindowManager::IsQueuedForDestruction(TWindow const* window) const {
    return std::find(mDestroyList.begin(), mDestroyList.end(), window) != mDestroyList.end();
}

void TWindowManager::ClearDestroyedWindows() {
    if (mDestroyList.empty()) return;
    while (!mDestroyList.empty()) {
        TWindow* window = mDestroyList.front();
        // Leaves the list before the delete, because destructors may change the list; windows they
        // queue are deleted by this same loop.
        mDestroyList.pop_front();
        delete window;
    }
    mScreenInvalid = true;
}

void TWindowManager::OnDestroyWindow(TWindow* window) {
    if (mFocus == window) mFocus = nullptr;
    RemoveMouseListener(window);
    // No queued message, list or stack entry keeps pointing at a deleted window.
    for (TMessage* message : mMessages) {
        if (message->GetTarget() == window) message->SetTarget(nullptr);
    }
    mDestroyList.remove(window);
    mOverlayWindows.remove(window);
    // Each modal is a child of the one below it, so following the parents goes down the stack.
    for (TWindow* w = GetTopModalWindow(); w && w->HasFlag(TWindow::kModal); w = w->GetParent()) {
        TModalWindow* modal = TWindow::GetCast<TModalWindow>(w);
        if (!modal) break;
        if (modal->GetDefaultFocus() == window) modal->SetDefaultFocus(nullptr);
    }
}

// ---- Listeners and overlays ---------------------------------------------------------------

void TWindowManager::AddMouseListener(TWindow* window) {
    if (window && !IsMouseListener(window)) mMouseListeners.push_front(window);
}

void TWindowManager::RemoveMouseListener(TWindow* window) {
    auto it = std::find(mMouseListeners.begin(), mMouseListeners.end(), window);
    if (it != mMouseListeners.end()) mMouseListeners.erase(it);
    // Set even when the window was not listed; a running ListenerWalk then merely checks its next
    // entry once more.
    mListenersChanged = true;
}

bool TWindowManager::IsMouseListener(TWindow const* window) const {
    return std::find(mMouseListeners.begin(), mMouseListeners.end(), window) != mMouseListeners.end();
}

void TWindowManager::AdoptOverlayWindow(TWindow* window) {
    if (window) mOverlayWindows.push_front(window);
}

bool TWindowManager::OrphanOverlayWindow(TWindow* window) {
    auto it = std::find(mOverlayWindows.begin(), mOverlayWindows.end(), window);
    if (it == mOverlayWindows.end()) return false;
    // The caller owns the window from here on; the destructor deletes only overlays that are still
    // listed.
    mOverlayWindows.erase(it);
    return true;
}

bool TWindowManager::OnMouseHover(TWindow*, TPoint const&) {
    return false;
}
