/*
 * Deleting the anchor handle clears the registry entry that kept the thread alive.
 */
#include "core/script/luathread.h"

#include "core/script/luaobjectwrapper.h"

TLuaThread::~TLuaThread() {
    delete mAnchor;
}
