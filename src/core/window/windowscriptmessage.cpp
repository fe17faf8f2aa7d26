/*
 * Pushes the Lua object just long enough to read its message, leaving the stack balanced.
 */
#include "core/window/windowscriptmessage.h"

#include "core/script/luamessage.h"

TMessage* TLuaMessageWrapper::GetHeldMessage() const {
    lua_State* L = mValue.GetState();
    if (!L) return nullptr;
    mValue.Push();
    TMessage* held = LuaToMessage(L, -1);
    lua_pop(L, 1);
    return held;
}
