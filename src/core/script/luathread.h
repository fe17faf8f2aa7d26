// The anchor of a coroutine thread made by TScript::NewThread: while it lives, Lua keeps
// the thread; deleting it releases the thread to the collector.
#pragma once

#include "core/script/luaapi.h"

class TLuaObjectWrapper;

class TLuaThread {
public:
    // Takes ownership of the anchor (a handle on the thread value).
    TLuaThread(TLuaObjectWrapper* anchor, lua_State* thread) : mAnchor(anchor), mThread(thread) {}
    virtual ~TLuaThread();
    TLuaThread(TLuaThread const&) = delete;
    TLuaThread& operator=(TLuaThread const&) = delete;

    lua_State* GetThread() const { return mThread; }

private:
    TLuaObjectWrapper* mAnchor;
    lua_State* mThread;
};
