// The overlay's functions in the script commander's state. They reach the instance there is
// when they run, so a state outlives no overlay; they live as long as the game window that
// binds them.
#include "base/luaglobalbinder.h"
#include "cursor/overlaycursor.h"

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

void OverlayCursor::RegisterLuaFunctions(TLuaGlobalBinder& bind) {
    bind.Function("CheckItemInHand", &OverlayCursorLuaCheckItemInHand);
    bind.Function("IsItemInHand", &OverlayCursorLuaIsItemInHand);
    bind.Function("ClearHand", &OverlayCursorLuaClearHand);
    bind.Function("GetItemInHand", &OverlayCursorLuaGetItemInHand);
    bind.Function("SetCursor", &OverlayCursorLuaSetCursor);
}
