// The one object that turns platform events into calls on the window tree. It keeps the
// modal stack (front = top, each modal a child of the one below), the focus window, the
// mouse listeners and overlay windows, queues windows for deletion at the start of the next
// event, carries posted messages first in, first out, and draws the frames of the stack.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>

#include "core/base/str.h"
#include "core/math/point.h"
#include "core/platform/event.h"
#include "core/window/window.h"

class TLuaFunction;
class TMessage;
class TModalWindow;
class TScreen;
class TWindow;
class TWindowHost;
class TWindowRenderer;
class TWindowScript;
class TWindowScriptLink;

class TWindowManager {
public:
    // Needs no platform: the first start-up stage makes it before the platform exists.
    TWindowManager();
    virtual ~TWindowManager();
    TWindowManager(TWindowManager const&) = delete;
    TWindowManager& operator=(TWindowManager const&) = delete;

    static TWindowManager* GetInstance() { return mInstance; }

    // Seams: the platform queries and the drawing target (neither owned). Null restores the
    // defaults: the platform's answers and the engine's renderer.
    void SetHost(TWindowHost* host);
    TWindowHost* GetHost() const { return mHost; }
    void SetRenderer(TWindowRenderer* renderer);
    TWindowRenderer* GetRenderer() const { return mRenderer; }

    // The window script.
    void AttachWindowScript(TWindowScriptLink* script);
    TWindowScript* GetScript() const;
    TWindowScriptLink* GetScriptLink() const { return mScript; }
    void AddWindowType(str name, int classId);
    // Returns the previous setting.
    bool EnableStringTable(bool enable);
    void RunScript(TWindow* window, char const* file);
    // Hands the message to the window script, which takes it over; without one it is deleted.
    bool OnScriptMessage(TMessage* message, TLuaFunction* function);

    // Events and messages.
    void HandleEvent(TEvent* event);
    void PostWindowMessage(TMessage* message);
    void DispatchMessages();
    void DispatchWindowMessage(TMessage* message);
    size_t GetQueuedMessageCount() const { return mMessages.size(); }
    std::list<TMessage*> const& GetQueuedMessages() const { return mMessages; }

    // Deferred destruction.
    void SafeDestroyWindow(TWindow* window);
    void ClearDestroyedWindows();
    void OnDestroyWindow(TWindow* window);
    bool IsQueuedForDestruction(TWindow const* window) const;
    // A modal window being deleted leaves the stack (and stops being the screen root).
    void OnDestroyModal(TModalWindow* modal);

    // Focus, listeners, overlays.
    TWindow* GetFocusWindow() const { return mFocus; }
    void SetFocusWindow(TWindow* window) { mFocus = window; }
    void AddMouseListener(TWindow* window);
    void RemoveMouseListener(TWindow* window);
    bool IsMouseListener(TWindow const* window) const;
    void AdoptOverlayWindow(TWindow* window);
    bool OrphanOverlayWindow(TWindow* window);
    bool OnMouseHover(TWindow* window, TPoint const& point);

    // The modal stack.
    void PushModal(TModalWindow* modal);
    void _PopModal();
    void PopModal(str name);
    TModalWindow* GetTopModalWindow() const;
    // The window of that name in the top modal window's tree (the modal itself included),
    // if it is a T; null when there is none, it is of another kind, or the name is empty.
    // Script functions look windows up this way.
    template <class T>
    T* FindInTopModal(str const& name) const {
        return TWindow::GetCast<T>(FindWindowInTopModal(name));
    }
    TWindow* FindWindowInTopModal(str const& name) const;
    std::list<TModalWindow*> const& GetModalStack() const { return mModalStack; }
    void SetScreen(TScreen* screen);
    TScreen* GetScreen() const { return mScreen; }
    void SetTopModalOnly(bool on) { mTopModalOnly = on; }
    void SetDrawingSuspended(bool on) { mDrawingSuspended = on; }
    bool IsDrawingSuspended() const { return mDrawingSuspended; }

    // Frames.
    void InvalidateScreen() { mScreenInvalid = true; }
    // The same on the running window manager, when there is one.
    static void InvalidateCurrentScreen() {
        if (mInstance) mInstance->InvalidateScreen();
    }
    bool IsScreenInvalid() const { return mScreenInvalid; }
    void DrawStack();
    void DrawLayer();
    // Milliseconds until an idle event has work here: a frame due, a task of the top modal
    // due, messages or windows waiting (0); TTask::kNotDue when only input can bring any.
    unsigned int TimeUntilDue();

private:
    void PopTop();
    void ListenerWalk(TEvent const* event, bool leaveOnly);
    void RouteMouse(TEvent const* event);
    bool OverlayMouse() const;
    // Whether drawing the modal paints every pixel of the display.
    bool CoversDisplay(TModalWindow const* modal) const;
    // Fills the display with the screen root's background.
    void ClearFrame();

    static TWindowManager* mInstance;

    TScreen* mScreen = nullptr;
    bool mStackChanged = false;
    uint32_t mLastFrameTime = 0;
    std::list<TModalWindow*> mModalStack;  // front = top
    std::list<TWindow*> mDestroyList;      // owned, in queue order
    std::list<TWindow*> mOverlayWindows;   // owned while listed, newest first
    bool mDrawingSuspended = false;
    bool mTopModalOnly = false;
    bool mScreenInvalid = true;
    bool mListenersChanged = false;
    std::list<TWindow*> mMouseListeners;  // not owned, newest first
    TWindow* mFocus = nullptr;
    TWindowScriptLink* mScript = nullptr;
    std::list<TMessage*> mMessages;  // owned, first in, first out

    std::unique_ptr<TWindowHost> mDefaultHost;
    TWindowHost* mHost;
    std::unique_ptr<TWindowRenderer> mDefaultRenderer;
    TWindowRenderer* mRenderer;
    bool mStringTable = false;
    std::map<str, int> mPendingWindowTypes;  // registered before a script was attached
};
