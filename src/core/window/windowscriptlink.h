// The window manager's view of the window script (the Lua host of dialogs). The window
// script implements this interface; the manager calls it to deliver unhandled messages,
// announce modal changes, resume dialogs and register window types. Not owned by the
// manager: the platform's task list owns the script once it is attached.
#pragma once

#include "core/base/str.h"

class TLuaFunction;
class TMessage;
class TModalWindow;
class TTask;
class TWindow;
class TWindowManager;
class TWindowScript;

class TWindowScriptLink {
public:
    virtual ~TWindowScriptLink() = default;

    // The script object itself.
    virtual TWindowScript* GetWindowScript() = 0;
    // The task the platform's task list runs (and owns) once the script is attached.
    virtual TTask* GetTask() = 0;
    // Attached to the manager: registers the built-in window types ("XSellWindow") and binds
    // the manager's Lua functions ("SetTopModalOnly").
    virtual void OnAttached(TWindowManager* manager) = 0;

    // Whether a dialog coroutine is suspended, waiting to be resumed.
    virtual bool CoroutineActive() = 0;
    // Resumes the suspended coroutine with no values.
    virtual void Resume() = 0;
    // Takes the message over (deletes it or keeps it); true when a handler took it.
    virtual bool OnMessage(TMessage* message, TLuaFunction* function) = 0;
    virtual void NewModalWindow(TModalWindow* modal) = 0;
    virtual void PushWindow(TWindow* window) = 0;
    virtual void PopWindow() = 0;
    virtual void AddWindowType(str name, int classId) = 0;
    // Returns the previous setting.
    virtual bool EnableStringTable(bool enable) = 0;
    virtual void RunScript(char const* file) = 0;
};
