// The Lua globals one owner binds and takes back: it holds the owner's liveness token (its
// closures go inert when this goes) and the table of the names it bound. The state is passed
// to each call, found where the owner finds it at that moment, since a state may be closed
// before its owners are.
#pragma once

#include <memory>
#include <vector>

#include "base/luaglobalbinder.h"
#include "core/base/str.h"

class TLuaGlobals {
public:
    // owner: how a refused call's log line names the owner ("the main menu"); a literal.
    explicit TLuaGlobals(char const* owner) : mLiveness(std::make_shared<TLuaLiveness>()), mOwner(owner) {}
    TLuaGlobals(TLuaGlobals const&) = delete;
    TLuaGlobals& operator=(TLuaGlobals const&) = delete;

    // A binder for L whose closures live as long as this and whose names this takes back.
    TLuaGlobalBinder Binder(lua_State* L) { return TLuaGlobalBinder(L, mLiveness, mOwner, &mNames); }

    // Sets to nil every bound name of L whose global still holds one of this owner's closures;
    // a global bound since by another owner, or set by a script, stays. Nothing without a state.
    void Release(lua_State* L);
    // Whether the global `name` of L holds one of this owner's closures.
    bool Owns(lua_State* L, str const& name) const;

    std::vector<str> const& GetNames() const { return mNames; }

private:
    std::shared_ptr<TLuaLiveness> mLiveness;
    char const* mOwner;
    std::vector<str> mNames;
};
