// The Lua globals a front-end dialog binds in the window script's state, through the game's
// one binder: each global is a closure on the dialog that goes inert when the dialog goes, and
// the dialog's going sets to nil every global that still holds one of its closures, so a script
// calling it afterwards gets a Lua error instead of a call into a deleted window. A global
// another dialog bound since (the options and pause dialogs share names; the one made last owns
// them) is left alone.
#pragma once

#include "base/luaglobals.h"
#include "core/base/str.h"

struct lua_State;

class TDialogGlobals {
public:
    // owner: how a refused call's log line names the dialog ("the options dialog"); a literal.
    explicit TDialogGlobals(char const* owner) : mGlobals(owner) {}
    ~TDialogGlobals() { Release(); }
    TDialogGlobals(TDialogGlobals const&) = delete;
    TDialogGlobals& operator=(TDialogGlobals const&) = delete;

    // The window script's state; null without a window manager or script.
    static lua_State* State();
    // Runs Lua text in the window script's state; a log line when there is none.
    static void Run(str const& text);

    // Binds object->method as the global name (object is the dialog).
    template <class T, class M>
    void Bind(str const& name, T* object, M method) {
        if (lua_State* L = State()) mGlobals.Binder(L).Method(name.c_str(), object, method);
    }

    // Sets to nil every bound global that still holds a closure on the dialog.
    void Release() { mGlobals.Release(State()); }

private:
    TLuaGlobals mGlobals;
};
