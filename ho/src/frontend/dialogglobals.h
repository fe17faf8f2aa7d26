// The Lua globals a front-end dialog binds in the window script's state. Each global is a
// closure on the dialog; when the dialog goes, every global that still holds a closure on it
// is set to nil, so a script calling it afterwards gets a Lua error instead of a call into a
// deleted window. A global another dialog bound since (the options and pause dialogs share
// names; the one made last owns them) is left alone.
#pragma once

#include <vector>

#include "core/base/str.h"
#include "core/script/luabind.h"

struct lua_State;

class TDialogGlobals {
public:
    // owner: the object every closure is bound on.
    explicit TDialogGlobals(void const* owner) : mOwner(owner) {}
    ~TDialogGlobals() { Release(); }
    TDialogGlobals(TDialogGlobals const&) = delete;
    TDialogGlobals& operator=(TDialogGlobals const&) = delete;

    // The window script's state; null without a window manager or script.
    static lua_State* State();
    // Runs Lua text in the window script's state; a log line when there is none.
    static void Run(str const& text);

    // Binds object->method as the global name (object must be the owner).
    template <class T, class M>
    void Bind(str const& name, T* object, M method) {
        lua_State* L = State();
        if (!L) return;
        LuaBindMethod(L, name.c_str(), object, method);
        mNames.push_back(name);
    }

    // Sets to nil every bound global that still holds a closure on the owner.
    void Release();
    // Whether the global holds a closure on the owner.
    bool Owns(str const& name) const;

private:
    void const* mOwner;
    std::vector<str> mNames;
};
