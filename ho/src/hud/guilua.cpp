// The HUD's functions in the script commander's state, each a closure on this HUD.
#include "core/script/luabind.h"
#include "hud/gui.h"

void TGui::RegisterLuaFunctions(lua_State* L) {
    LuaBindMethod(L, "AddMessageBlock", this, &TGui::AddMessageBlock);
    LuaBindMethod(L, "RemoveMessageBlock", this, &TGui::RemoveMessageBlock);
    LuaBindMethod(L, "ShowActiveClueList", this, &TGui::ShowActiveClueList);
    LuaBindMethod(L, "HideClueList", this, &TGui::HideClueList);
    LuaBindMethod(L, "HideActiveClueList", this, &TGui::HideActiveClueList);
    LuaBindMethod(L, "SetRoomButtonsActive", this, &TGui::SetRoomButtonsActive);
    LuaBindMethod(L, "SetRoomButtonActive", this, &TGui::SetRoomButtonActive);
    LuaBindMethod(L, "SetActiveClue", this, &TGui::SetActiveClue);
    LuaBindMethod(L, "SetActiveClueHint", this, &TGui::SetActiveClueHint);
    LuaBindMethod(L, "HideClueImage", this, &TGui::HideClueImage);
    LuaBindMethod(L, "RemoveClueHint", this, &TGui::RemoveClueHint);
    LuaBindMethod(L, "GuiActive", this, &TGui::SetActive);
    LuaBindMethod(L, "HintSystemActive", this, &TGui::SetActive_HintSystem);
    LuaBindMethod(L, "Lock", this, &TGui::Lock);
    LuaBindMethod(L, "EnableHint", this, &TGui::EnableHint);
    LuaBindMethod(L, "IsCardOpen", this, &TGui::IsCardOpen);
    LuaBindMethod(L, "SetUnseen", this, &TGui::SetUnseen);
    LuaBindMethod(L, "SetUnseenNow", this, &TGui::SetUnseenNow);
    LuaBindMethod(L, "GetCardType", this, &TGui::GetCardType);
    LuaBindMethod(L, "EnableShine", this, &TGui::EnableShine);
    LuaBindMethod(L, "AllRooms", this, &TGui::AllRooms);
    LuaBindMethod(L, "ShowAllRooms", this, &TGui::ShowAllRooms);
    LuaBindMethod(L, "OpenBag", this, &TGui::OpenBag);
    LuaBindMethod(L, "IsItemInInventory", this, &TGui::IsItemInInventory);
    LuaBindMethod(L, "AddItemToInventory", this, &TGui::AddItemToInventory);
    LuaBindMethod(L, "RemoveObjectFromInventory", this, &TGui::RemoveObjectFromInventory);
    LuaBindMethod(L, "AllItems", this, &TGui::AddAllItems);
    LuaBindMethod(L, "ForceCloseBag", this, &TGui::ForceCloseBag);
    LuaBindMethod(L, "AddProgress", this, &TGui::AddProgress);
}
