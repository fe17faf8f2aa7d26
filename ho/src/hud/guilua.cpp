// The HUD's functions in the script commander's state, each a closure on this HUD that goes
// inert with the game window.
#include "base/luaglobalbinder.h"
#include "hud/gui.h"

// Binds script names to member functions of this HUD, so a script call runs the same code as a
// call from C++. Most names equal the method's, but three differ: GuiActive runs SetActive,
// HintSystemActive runs SetActive_HintSystem and AllItems runs AddAllItems. Scripts find a
// function by the quoted string, so changing a string breaks its callers without a compile error,
// while a method can be renamed freely if its string stays. Lock and AddProgress have empty
// bodies; their bindings let scripts that call them run on without effect.
void TGui::RegisterLuaFunctions(TLuaGlobalBinder& bind) {
    bind.Method("AddMessageBlock", this, &TGui::AddMessageBlock);
    bind.Method("RemoveMessageBlock", this, &TGui::RemoveMessageBlock);
    bind.Method("ShowActiveClueList", this, &TGui::ShowActiveClueList);
    bind.Method("HideClueList", this, &TGui::HideClueList);
    bind.Method("HideActiveClueList", this, &TGui::HideActiveClueList);
    bind.Method("SetRoomButtonsActive", this, &TGui::SetRoomButtonsActive);
    bind.Method("SetRoomButtonActive", this, &TGui::SetRoomButtonActive);
    bind.Method("SetActiveClue", this, &TGui::SetActiveClue);
    bind.Method("SetActiveClueHint", this, &TGui::SetActiveClueHint);
    bind.Method("HideClueImage", this, &TGui::HideClueImage);
    bind.Method("RemoveClueHint", this, &TGui::RemoveClueHint);
    bind.Method("GuiActive", this, &TGui::SetActive);
    bind.Method("HintSystemActive", this, &TGui::SetActive_HintSystem);
    bind.Method("Lock", this, &TGui::Lock);
    bind.Method("EnableHint", this, &TGui::EnableHint);
    bind.Method("IsCardOpen", this, &TGui::IsCardOpen);
    bind.Method("SetUnseen", this, &TGui::SetUnseen);
    bind.Method("SetUnseenNow", this, &TGui::SetUnseenNow);
    bind.Method("GetCardType", this, &TGui::GetCardType);
    bind.Method("EnableShine", this, &TGui::EnableShine);
    bind.Method("AllRooms", this, &TGui::AllRooms);
    bind.Method("ShowAllRooms", this, &TGui::ShowAllRooms);
    bind.Method("OpenBag", this, &TGui::OpenBag);
    bind.Method("IsItemInInventory", this, &TGui::IsItemInInventory);
    bind.Method("AddItemToInventory", this, &TGui::AddItemToInventory);
    bind.Method("RemoveObjectFromInventory", this, &TGui::RemoveObjectFromInventory);
    bind.Method("AllItems", this, &TGui::AddAllItems);
    bind.Method("ForceCloseBag", this, &TGui::ForceCloseBag);
    bind.Method("AddProgress", this, &TGui::AddProgress);
}
