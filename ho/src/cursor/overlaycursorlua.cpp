// The overlay's functions in the script commander's state. They reach the instance there is
// when they run, so a state outlives no overlay.
#include "core/script/luabind.h"
#include "cursor/overlaycursor.h"

char const* const OverlayCursor::kLuaFunctionNames[5] = {
    "CheckItemInHand", "IsItemInHand", "ClearHand", "GetItemInHand", "SetCursor",
};

namespace {

bool OverlayCursorLuaCheckItemInHand(str name) {
    return OverlayCursor::GetInstance()->ThisItemInHand(name);
}
bool OverlayCursorLuaIsItemInHand() {
    return OverlayCursor::GetInstance()->IsItemInHand();
}
void OverlayCursorLuaClearHand() {
    OverlayCursor::GetInstance()->ClearHand();
}
str OverlayCursorLuaGetItemInHand() {
    return OverlayCursor::GetInstance()->GetItemInHand();
}
void OverlayCursorLuaSetCursor(str name) {
    OverlayCursor::GetInstance()->SetCursor(name);
}

}  // namespace

void OverlayCursor::RegisterLuaFunctions(lua_State* L) {
    LuaBindFunction(L, "CheckItemInHand", &OverlayCursorLuaCheckItemInHand);
    LuaBindFunction(L, "IsItemInHand", &OverlayCursorLuaIsItemInHand);
    LuaBindFunction(L, "ClearHand", &OverlayCursorLuaClearHand);
    LuaBindFunction(L, "GetItemInHand", &OverlayCursorLuaGetItemInHand);
    LuaBindFunction(L, "SetCursor", &OverlayCursorLuaSetCursor);
}
