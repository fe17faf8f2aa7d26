/*
 * Does the untemplated part of binding Lua globals: it builds the liveness box that becomes a
 * closure's first upvalue, checks that box when the closure is called, and recognises it again
 * when a global is to be taken back. The box's metatable both runs its clean-up and marks the
 * closure as this binder's.
 */
#include "base/luaglobalbinder.h"

#include <algorithm>
#include <new>

#include "core/base/debug.h"

namespace {

char const* const kLivenessMetatable = "velmora.LuaLiveness";

// What a closure keeps of its owner.
struct TLivenessBox {
    std::weak_ptr<TLuaLiveness> liveness;
    char const* owner;
    bool logged;
};

// Lua frees the userdata's memory but runs no C++ destructor, so the weak reference is let go
// here; otherwise the token's control block would leak.
int LivenessBoxCollect(lua_State* L) {
    auto* box = static_cast<TLivenessBox*>(lua_touserdata(L, 1));
    if (box) box->~TLivenessBox();
    return 0;
}

// Compares by control block, so two references to one token still match after it has expired, when
// lock() would give null for both.
bool SameToken(std::weak_ptr<TLuaLiveness> const& a, std::weak_ptr<TLuaLiveness> const& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

void TLuaGlobalBinder::PushLivenessBox() {
    void* memory = lua_newuserdata(mState, sizeof(TLivenessBox));
    new (memory) TLivenessBox{mLiveness, mOwner, false};
    // Non-zero only the first time in a state, so "__gc" is set once; either way the metatable is
    // left on the stack.
    if (luaL_newmetatable(mState, kLivenessMetatable)) {
        lua_pushstring(mState, "__gc");
        lua_pushcfunction(mState, &LivenessBoxCollect);
        lua_settable(mState, -3);
    }
    lua_setmetatable(mState, -2);
}

void TLuaGlobalBinder::Record(char const* name) {
    if (!mBound) return;
    if (std::find(mBound->begin(), mBound->end(), str(name)) == mBound->end()) mBound->push_back(name);
}

bool TLuaGlobalBinder::Admit(lua_State* L) {
    auto* box = static_cast<TLivenessBox*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (box && !box->liveness.expired()) return true;
    if (box && box->logged) return false;
    if (box) box->logged = true;
    char const* name = lua_tostring(L, lua_upvalueindex(4));
    WriteDbg("Lua: %s called after %s was destroyed; ignored", name ? name : "?",
             box && box->owner ? box->owner : "its owner");
    return false;
}

bool TLuaGlobalBinder::Holds(lua_State* L, char const* name, std::weak_ptr<TLuaLiveness> const& liveness) {
    if (!L) return false;
    int const top = lua_gettop(L);
    bool holds = false;
    lua_getglobal(L, name);
    // Only a closure of this binder has a liveness box as its first upvalue.
    if (lua_iscfunction(L, -1) && lua_getupvalue(L, -1, 1) != nullptr && lua_isuserdata(L, -1) &&
        !lua_islightuserdata(L, -1) && lua_getmetatable(L, -1)) {
        luaL_getmetatable(L, kLivenessMetatable);
        if (lua_rawequal(L, -1, -2)) {
            // The stack now holds the function, the box, the box's metatable and the registered
            // one, so the box is at -3.
            auto const* box = static_cast<TLivenessBox const*>(lua_touserdata(L, -3));
            holds = box && SameToken(box->liveness, liveness);
        }
    }
    lua_settop(L, top);
    return holds;
}
