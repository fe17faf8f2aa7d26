#include "hud/gui.h"

#include "clues/cdb_carddeck.h"
#include "core/base/debug.h"
#include "core/sprite/sprite.h"
#include "hints/hintlevels.h"
#include "hints/shinelevels.h"
#include "hud/overlaycursor.h"

TGui::TGui() {
    SetName("Gui_Window");
    SetWindowPos(0, 0);
    SetWindowSize(1024, 768);
}

TGui::~TGui() {
    if (OverlayCursor* cursor = OverlayCursor::overlayCursor) cursor->RequestCursor("cur_normal");
}

void TGui::CInit() {
    // The parts (menu button, room list, clue cards, bag, hints, shines, message panel) are
    // built here once they exist.
}

cdb_Card* TGui::FindCard(str const& card) {
    for (auto const& deck : mDecks) {
        for (auto const& entry : deck->mCards) {
            if (entry->mName == card) return entry.get();
        }
    }
    return nullptr;
}

TGui::TInventoryItem* TGui::FindItem(str const& item) {
    for (TInventoryItem& entry : mItems) {
        if (entry.name == item) return &entry;
    }
    return nullptr;
}

void TGui::AddClueList(cdb_CardDeck* deck) {
    if (deck) mDecks.emplace_back(deck);
}

void TGui::SetActiveClue(str card, bool open) {
    mActiveClue = card;
    if (cdb_Card* entry = FindCard(card)) entry->mOpen = entry->mOpen || open;
}

str TGui::GetActiveClue() {
    return mActiveClue;
}

bool TGui::IsCardOpen(str card) {
    cdb_Card* entry = FindCard(card);
    return entry && entry->mOpen;
}

int TGui::GetCardType(str card) {
    cdb_Card* entry = FindCard(card);
    return entry ? entry->mType : -1;
}

bool TGui::ClueInList(str card, str object) {
    cdb_Card* entry = FindCard(card);
    if (!entry) return false;
    for (auto const& element : entry->mElements) {
        if (element->mName == object) return !element->mFound;
    }
    return false;
}

TVec2 TGui::GetClueCardPos(str) {
    return TVec2(0.0f, 0.0f);
}

void TGui::SetUnseen(str, bool) {}

void TGui::SetUnseenNow(str, bool) {}

void TGui::HideClueImage(str card, str object) {
    cdb_Card* entry = FindCard(card);
    if (!entry) return;
    for (auto const& element : entry->mElements) {
        if (element->mName == object && !element->mFound) {
            element->mFound = true;
            return;
        }
    }
}

void TGui::HideClueList(str) {}

void TGui::HideActiveClueList() {}

void TGui::ShowActiveClueList() {}

void TGui::AddHintList(THintLevels* hints) {
    if (hints) mHints.emplace_back(hints);
}

void TGui::AddShineList(TShineLevels* shines) {
    if (shines) mShines.emplace_back(shines);
}

void TGui::SetActiveClueHint(str, bool) {}

void TGui::RemoveClueHint(str, str) {}

void TGui::EnableHint(str, bool) {}

void TGui::EnableShine(str, bool) {}

void TGui::SetActive_HintSystem(bool on) {
    mHintSystemActive = on;
}

void TGui::AddRoomButton(str room, str text, str icon, bool locked) {
    TRoomButton button;
    button.room = room;
    button.text = text;
    button.icon = icon;
    button.locked = locked;
    mRoomButtons.push_back(button);
}

void TGui::SetActiveRoom(str room) {
    mActiveRoom = room;
}

void TGui::SetRoomButtonsActive(bool on) {
    mRoomButtonsActive = on;
}

void TGui::SetRoomButtonActive(str room, bool on) {
    for (TRoomButton& button : mRoomButtons) {
        if (button.room == room) button.active = on;
    }
}

void TGui::AllRooms(bool) {}

void TGui::ShowAllRooms(bool) {}

void TGui::CreateInventoryItem(str name, str text, boost::shared_ptr<TSprite> sprite, str texture,
                               str object) {
    TInventoryItem item;
    item.name = name;
    item.text = text;
    item.sprite = sprite;
    item.texture = texture;
    item.object = object;
    mItems.push_back(item);
}

void TGui::AddItemToInventory(str item) {
    if (TInventoryItem* entry = FindItem(item)) entry->inBag = true;
}

void TGui::AddAllItems() {
    for (TInventoryItem& entry : mItems) entry.inBag = true;
}

void TGui::RemoveObjectFromInventory(str item) {
    if (TInventoryItem* entry = FindItem(item)) entry->inBag = false;
}

bool TGui::IsItemInInventory(str item) {
    TInventoryItem* entry = FindItem(item);
    return entry && entry->inBag;
}

void TGui::OpenBag(bool) {}

void TGui::ForceCloseBag() {}

void TGui::SetActive(bool on) {
    mActive = on;
}

void TGui::AddMessageBlock() {
    ++mMessageBlocks;
}

void TGui::RemoveMessageBlock() {
    if (mMessageBlocks == 0) {
        WriteDbg("HUD: RemoveMessageBlock without a message block; the count stays 0");
        return;
    }
    --mMessageBlocks;
}

void TGui::SetWide_FX(bool on) {
    SetActive(!on);
    mWideFX = on;
}

void TGui::SetWide_FX_Text(str text, unsigned scriptId) {
    mWideFXText = text;
    mWideFXScriptId = scriptId;
}
