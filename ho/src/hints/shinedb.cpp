/*
 * Holds the rooms' shine trees and routes calls to them: changes by name go through the rooms
 * until one accepts, while choices come from the current room alone.
 */
#include "hints/shinedb.h"

#include "hints/shinesystem.h"

void TShineDB::AddShineLevel(TShineLevels* level) {
    if (!level) return;
    level->mParent = this;
    mLevels.emplace_back(level);
}

void TShineDB::SetCurrentLevel(str name) {
    for (auto& level : mLevels)
        if (level->mName == name) mCurrentLevel = level.get();
}

bool TShineDB::SetCurrentCard(str card, bool opened) {
    for (auto& level : mLevels)
        if (level->SetCurrentCard(card, opened)) return true;
    return false;
}

bool TShineDB::EnableShine(str name, bool on) {
    for (auto& level : mLevels)
        if (level->EnableShine(name, on)) return true;
    return false;
}

bool TShineDB::RemoveShine(str card, str item) {
    // A room accepts as soon as it has the card, even if the item is not on it, so later rooms
    // with a card of that name are not tried.
    for (auto& level : mLevels)
        if (level->RemoveShine(card, item)) return true;
    return false;
}

bool TShineDB::ClueInList(str card, str item) {
    // Passes the question up to the shine system, which holds the clue list.
    return mParent && mParent->ClueInList(card, item);
}

TShineItem* TShineDB::GetShine() {
    return mCurrentLevel ? mCurrentLevel->GetShine() : nullptr;
}

TShineItem* TShineDB::GetShineByZoom(str zoom) {
    return mCurrentLevel ? mCurrentLevel->GetShineByZoom(zoom) : nullptr;
}
