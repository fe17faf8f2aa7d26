/*
 * Keeps the weak reference that tells a closure whether its window still lives inside memory owned
 * by Lua, and checks it on each call.
 */
#include "base/chapterluabinder.h"

#include <new>

#include "core/base/debug.h"

namespace {

char const* const kChapterLivenessMetatable = "velmora.ChapterLiveness";

using TChapterLivenessRef = std::weak_ptr<TChapterLiveness>;

int ChapterLivenessCollect(lua_State* L) {
    auto* box = static_cast<TChapterLivenessRef*>(lua_touserdata(L, 1));
    // Lua frees only the raw bytes, so the weak reference must be destroyed by hand to release its
    // count.
    if (box) box->~TChapterLivenessRef();
    return 0;
}

}  // namespace

void TChapterLuaBinder::PushLivenessBox() {
    void* memory = lua_newuserdata(mState, sizeof(TChapterLivenessRef));
    new (memory) TChapterLivenessRef(mLiveness);
    // True only the first time in a Lua state; either way the metatable is on the stack for
    // lua_setmetatable.
    if (luaL_newmetatable(mState, kChapterLivenessMetatable)) {
        lua_pushstring(mState, "__gc");
        lua_pushcfunction(mState, &ChapterLivenessCollect);
        lua_settable(mState, -3);
    }
    lua_setmetatable(mState, -2);
}

bool TChapterLuaBinder::IsAlive(lua_State* L) {
    auto const* box = static_cast<TChapterLivenessRef const*>(lua_touserdata(L, lua_upvalueindex(1)));
    return box && !box->expired();
}

void TChapterLuaBinder::LogDeadCall(lua_State* L) {
    char const* name = lua_tostring(L, lua_upvalueindex(4));
    WriteDbg("Lua: %s called after its chapter's game window was destroyed; ignored", name ? name : "?");
}
