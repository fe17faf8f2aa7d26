// The save and load steps of the chapter save other than the clue cards: location, inventory,
// global states, room list, achievements, and the clean-up of empty elements.
#include <map>
#include <vector>

#include "base/supercommanderscript.h"
#include "core/base/debug.h"
#include "core/script/luatext.h"
#include "core/xml/xmlnode.h"
#include "hud/gui.h"
#include "hud/inventory.h"
#include "hud/roomlist.h"
#include "save/savesystem.h"
#include "scene/chapter.h"
#include "scene/globalstates.h"
#include "scene/savedinfo.h"
#include "scene/scene.h"

void TSaveSystem::SaveLocation() {
    // The location is an attribute of the chapter's element, so without a current room the one
    // saved earlier stays.
    TXmlNode* chapterNode = GetChapterNode();
    // Before the chapter shows a room there is no location to write.
    TScene* current = mOwner ? mOwner->GetCurrentScene() : nullptr;
    if (current) chapterNode->SetAttribute("location", current->GetName().c_str());
}

void TSaveSystem::SaveInventory() {
    TInventory* inventory = mGui ? mGui->GetInventory() : nullptr;
    if (!inventory) return;
    // Written anew each time, so an item that has left the inventory leaves the save too. Without
    // an inventory the method has already returned and the old list stays.
    TXmlNode* node = GetInventoryNode();
    node->Clear();
    node->SetName("inventory");
    for (TInventory::stObject const* item : inventory->GetActiveItemList()) {
        TXmlNode* entry = node->CreateChild("item");
        entry->SetAttribute("name", item->name.c_str());
        entry->SetAttribute("obj_name", item->object.c_str());
        // Written only for an item still on its way to the bag. LoadInventory tests whether the
        // attribute is there at all, so it must not be written as "false" for the others.
        if (item->beingPicked && !item->inBag) entry->SetAttribute("going_to_be_picked", "true");
    }
}

void TSaveSystem::SaveGlobalStates() {
    TXmlNode* chapterNode = GetChapterNode();
    // The old element goes first, so a state flushed since the last save does not come back. When
    // there are no states to write, the new element stays empty and ClearEmpties can remove it.
    chapterNode->DeleteChild(GetGlobalStatesNode());
    TXmlNode* node = chapterNode->CreateChild("globalstates");
    TGlobalStates* states = mOwner ? mOwner->GetGlobalStates() : nullptr;
    if (!states) return;
    for (auto const& state : states->GetStates()) {
        TXmlNode* entry = node->CreateChild("state");
        entry->SetAttribute("name", state.first.c_str());
        entry->SetAttribute("value", state.second.c_str());
    }
}

void TSaveSystem::SaveRooms() {
    TRoomList* rooms = mGui ? mGui->GetRoomList() : nullptr;
    // Checked before the old element is deleted: without a room list the saved one is kept.
    if (!rooms) return;
    TXmlNode* chapterNode = GetChapterNode();
    chapterNode->DeleteChild(GetRoomsNode());
    TXmlNode* node = chapterNode->CreateChild("roomlist");
    for (auto const& room : rooms->GetRoomList()) {
        TXmlNode* entry = node->CreateChild("room");
        entry->SetAttribute("name", room.first.c_str());
        // The list's flag means closed, the saved one means open: a room stored with true is
        // written as open="false". LoadRooms reads the saved sense.
        entry->SetAttribute("open", room.second ? "false" : "true");
    }
}

// Works from the inside out: a room's achievements element goes first, since it alone would make
// the scene look filled, and only then is the scene itself tested. It belongs after the save
// steps, which may leave empty elements behind.
void TSaveSystem::ClearEmpties() {
    TXmlNode* chapterNode = GetChapterNode();
    if (mOwner) {
        // Runs over the chapter's rooms rather than the element's children, so the deletions do
        // not upset the loop.
        for (auto const& room : mOwner->GetScenes()) {
            TXmlNode* scene = GetSceneNode(room->GetName());
            TXmlNode* achievements = GetAchisNode(room->GetName(), scene);
            if (!achievements->HasChildren()) scene->DeleteChild(achievements);
            if (!scene->HasChildren()) chapterNode->DeleteChild(scene);
        }
    }
    // The braces fetch all three elements before the first one is tested, so no getter runs
    // between the deletions.
    for (TXmlNode* node : {GetInventoryNode(), GetGlobalStatesNode(), GetRoomsNode()}) {
        if (!node->HasChildren()) chapterNode->DeleteChild(node);
    }
}

// Items already in the bag are added directly. Those saved on their way there are collected and
// handed to one script call, which gets their object names instead of their item names.
void TSaveSystem::LoadInventory() {
    TXmlNode* node = GetInventoryNode();
    TInventory* inventory = mGui ? mGui->GetInventory() : nullptr;
    if (!node->HasChildren() || !inventory) return;
    std::vector<str> pending;
    for (TXmlNode* item : node->GetChildNodes()) {
        if (item->GetName() != "item") continue;
        if (item->GetAttribute("going_to_be_picked").empty())
            inventory->AddItem(item->GetAttribute("name"));
        else
            pending.push_back(item->GetAttribute("obj_name"));
    }
    if (pending.empty()) return;
    // The names come from the player's file: each one reaches Lua as a string, whatever it holds.
    str text = "local grtable={";
    // For "key" and "lamp" the text becomes: local grtable={"key","lamp",""};
    // PickUpWindowScript(2,grtable); The empty entry closes the list after the last comma and is
    // not part of the count.
    for (str const& name : pending) text += LuaQuoted(name, '"') + ",";
    text += "\"\"}; ";
    text += str::getFormatted("PickUpWindowScript(%d,grtable);", static_cast<int>(pending.size()));
    SuperCommanderScript::Send(text, str());
}

void TSaveSystem::LoadGlobalStates() {
    TXmlNode* node = GetGlobalStatesNode();
    TGlobalStates* states = mOwner ? mOwner->GetGlobalStates() : nullptr;
    if (!node->HasChildren() || !states) return;
    for (TXmlNode* state : node->GetChildNodes()) {
        if (state->GetName() == "state")
            states->SetGlobalStateSilent(state->GetAttribute("name"), state->GetAttribute("value"));
    }
}

void TSaveSystem::LoadLocation() {
    str const location = GetChapterNode()->GetAttribute("location");
    if (location.empty() || !mOwner) return;
    // A save may name a room the chapter does not have. The chapter then keeps the location it
    // already holds, and the log tells which one.
    if (!GetScene(location)) {
        WriteDbg(
            "Chapter save \"%s\": the saved location \"%s\" is no room of the chapter; starting in \"%s\"",
            GetKey().c_str(), location.c_str(), mOwner->GetLocation().c_str());
        return;
    }
    mOwner->SetLocation(location);
}

void TSaveSystem::LoadRooms() {
    TRoomList* rooms = mGui ? mGui->GetRoomList() : nullptr;
    if (!rooms) return;
    TXmlNode* node = GetRoomsNode();
    if (!node->HasChildren()) return;
    for (TXmlNode* room : node->GetChildNodes()) {
        // Anything but "true", a missing attribute included, makes the button inactive.
        if (room->GetName() == "room")
            rooms->SetRoomButtonActive(room->GetAttribute("name"), room->GetAttribute("open") == "true");
    }
}

// Runs the scripts of the achievements already reached once more, to bring back their effects.
// They are gathered from all rooms first, because the priority order holds across the chapter and
// not only within one room.
void TSaveSystem::LoadAchievements() {
    if (!mOwner) return;
    std::vector<TSI_Achievement const*> replay;
    // Remembers the room of each record for the text sent with its script; the record itself is
    // sorted without it.
    std::map<TSI_Achievement const*, str> roomOf;
    for (auto const& room : mOwner->GetScenes()) {
        TXmlNode* achievements = GetAchisNode(room->GetName(), nullptr);
        TSavedInfo const* info = room->GetSavedInfo();
        if (!info) continue;
        for (auto const& record : info->mAchievements) {
            // Only achievements with an element in the save are replayed; the others have not been
            // reached.
            if (!GetAchiNode(room->GetName(), record->mName, achievements)) continue;
            replay.push_back(record.get());
            roomOf[record.get()] = room->GetName();
        }
    }
    // Selection by priority, lowest first; equal priorities may change places.
    for (size_t i = 0; i + 1 < replay.size(); ++i) {
        // Priorities 5, 1, 3 become 1, 5, 3 after the first pass and 1, 3, 5 after the second. The
        // loop's test adds to i instead of subtracting from the size, which would wrap around for
        // an empty list.
        size_t lowest = i;
        for (size_t j = i + 1; j < replay.size(); ++j) {
            if (replay[j]->mPriority < replay[lowest]->mPriority) lowest = j;
        }
        std::swap(replay[i], replay[lowest]);
    }
    // Sent lowest priority first, so a script with a higher number comes after those it may build
    // on.
    for (TSI_Achievement const* record : replay) {
        SuperCommanderScript::Send(
            record->mScript, record->mName,
            str("achievement \"") + record->mName + "\" of the room \"" + roomOf[record] + "\"");
    }
}
