// The Lua host of the window system. It runs the dialog framework (embedded Lua) in its
// state, keeps the window types that dialog descriptions may name, the stack of current
// parent windows into which new windows are built, and carries messages and commands into
// the dialog coroutine: a dialog waits in HandleGetMessage, and a message that no window
// handled resumes it. The window manager attaches it at start-up and the platform's task
// list runs (and owns) it, so a waiting dialog resumes on the turns of that list.
#pragma once

#include <map>
#include <vector>

#include "core/base/str.h"
#include "core/script/script.h"
#include "core/window/window.h"
#include "core/window/windowscriptlink.h"

class TFlashHost;
class TLuaFunction;
class TLuaTable;
class TMessage;
class TModalWindow;
class TWindowManager;

class TWindowScript : public TScript, public TWindowScriptLink {
public:
    // The value of the wait state while the dialog coroutine waits in HandleGetMessage.
    static constexpr int kWaiting = 3;

    // With a null state the script opens a state of its own.
    TWindowScript();
    ~TWindowScript() override;

    // ---- What the window manager asks of the script ----
    TWindowScript* GetWindowScript() override { return this; }
    TTask* GetTask() override { return this; }
    void OnAttached(TWindowManager* manager) override;
    using TScript::CoroutineActive;
    bool CoroutineActive() override { return TScript::CoroutineActive(0); }
    using TScript::Resume;
    void Resume() override;
    // Takes the message over; see the delivery rules in windowscript.cpp.
    bool OnMessage(TMessage* message, TLuaFunction* command) override;
    void NewModalWindow(TModalWindow* modal) override;
    void PushWindow(TWindow* window) override;
    // Removes the last entry unless it is the only one.
    void PopWindow() override;
    // Defines the Lua constructor of the type and maps the name to the class id (a later
    // registration of the same name wins).
    void AddWindowType(str name, int classId) override;
    bool EnableStringTable(bool enable) override;
    using TScript::RunScript;
    void RunScript(char const* file) override;

    // ---- The host ----
    bool Animate() override;
    // Hands the function on top of the stack to the dialog coroutine waiting for a message;
    // false (function popped, coroutine untouched) when it is not waiting there.
    bool InjectFunction() override;
    // The application window is asked to close: a playing movie stops.
    void CloseRequested();

    // The current window: the last live entry of the parent stack; null when empty.
    TWindow* GetCurrentWindow();
    size_t GetParentDepth();
    int GetWaitState() const { return mWaitState; }
    bool IsStringTableEnabled() const { return mStringTable; }
    // The class id registered for the name; 0 when none is.
    int GetWindowType(str name) const;

    // ---- Natives of the Lua state (bound as globals) ----
    int CreateCustomWindow(lua_State* L);  // "GenericCreate"
    int HandleGetMessage(lua_State* L);
    int StartDialog(lua_State* L);  // "_StartDialog"
    void PostChildCreate(TLuaTable* table, str typeName);
    void RegisterHotkey(str hotkey, str buttonName);
    str TagHotKey(str hotkey, str label, str unused);
    int StripKeyFromLabel(lua_State* L);
    void SetWindowName(str name);
    void FillRect(TLuaTable* rect, TLuaTable* color);
    void SelectLayer(int layer);
    void SetFocus(str name);
    void UpdateWindow();
    str PushModal(str name);
    void ClearModalChildren();
    int GetWindowDepth();
    TMessage* CreateCloseMessage();
    int PostWindowMessage(lua_State* L);
    int PostWindowMessageToParent(lua_State* L);
    str LookupString(str label, str p1, str p2, str p3, str p4, str p5);
    bool StartMovie(str file, bool translate, bool allowInput);
    bool IsMoviePlaying();
    void StopMovie();
    // The movie StartMovie started and StopMovie has not ended; null when none.
    TFlashHost* GetMovie() const { return mMovie; }
    bool ImageLoaded(str name);
    void DestroyWindow(str name);
    void FitToChildren();
    bool CheckFileName(str name);  // "_CheckFileName"

private:
    // An entry of the parent stack. A stand-in entry repeats its parent for a description
    // whose window could not be made: its children go to the parent, its closing PopWindow
    // removes the stand-in, and its PostCreate does nothing.
    struct TParentEntry {
        TWindowRef ref;
        bool standIn = false;
    };

    void RegisterNatives();
    void RegisterBuiltInTypes();
    void InitWindow(TWindow* window, TLuaTable* table);
    // Drops the entries of windows that no longer exist.
    void PruneParents();
    TParentEntry* CurrentEntry();
    void PushStandIn();
    // Pushes the Lua value of the message (which the host then no longer holds).
    void PushMessageValue(lua_State* L, TMessage* message);
    void QueueInLua(lua_State* L, char const* queue);
    int PostLuaMessage(lua_State* L, bool toParent);
    // Resumes the dialog coroutine with nargs values on the main stack; 0 on success.
    int ResumeDialog(int nargs);

    std::vector<TParentEntry> mParents;
    std::map<str, int> mWindowTypes;
    int mWaitState = 1;
    bool mStringTable = false;
    TFlashHost* mMovie = nullptr;  // the movie started by StartMovie (owned)
};
